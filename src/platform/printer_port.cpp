#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/host.h"
#include "platform/printer_render.h"

extern char** environ;

std::string PrinterDestination;
std::string PrinterInitBytes;

namespace {
enum class Route { Discard, Spooler, PdfFile, Raw };

// The job written so far, for the destinations that render it at its end.
std::string JobBytes;
// The raw destination: its descriptor once open, and whether the current job lost bytes.
int RawFd = -1;
std::string RawPath;  // what RawFd was opened for
bool RawIsPipe = false;  // a FIFO: written without blocking
bool RawJobFailed = false;
bool RawJobStarted = false;  // the set-up bytes have gone out for the current job

constexpr int LpstatTimeoutMs = 10000;
constexpr int LpTimeoutMs = 60000;
constexpr int PipeTimeoutMs = 10000;
}  // namespace

static Route RouteOf(const std::string& destination) {
  if (destination.empty()) return Route::Discard;
  if (destination == "lp") return Route::Spooler;
  size_t n = destination.size();
  if (n > 4 && strcasecmp(destination.c_str() + n - 4, ".pdf") == 0) return Route::PdfFile;
  return Route::Raw;
}

static std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

static bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

static void CloseRaw() {
  if (RawFd >= 0) close(RawFd);
  RawFd = -1;
  RawIsPipe = false;
}

// Files accumulate the jobs one after another. A device is never created: a missing
// printer device is a printer that is not there. A FIFO is opened without waiting: with
// no reader it is a printer that is not ready.
static bool OpenRaw() {
  if (RawFd >= 0 && RawPath == PrinterDestination) return true;
  CloseRaw();
  struct stat st;
  bool fifo = stat(PrinterDestination.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | (fifo ? O_NONBLOCK : 0);
  if (PrinterDestination.rfind("/dev/", 0) != 0) flags |= O_CREAT;
  RawFd = open(PrinterDestination.c_str(), flags, 0644);
  RawPath = PrinterDestination;
  RawIsPipe = fifo && RawFd >= 0;
  return RawFd >= 0;
}

// Writes to the raw destination. A pipe whose reader has gone is a failure, not the end
// of the program (SIGPIPE is held back and taken away); one whose reader takes nothing
// for PipeTimeoutMs is a printer that is not ready.
static bool WriteRawBytes(const std::string& bytes) {
  // Only a pipe raises SIGPIPE: a file or a device takes the bytes without the signal held.
  if (!RawIsPipe) return WriteAll(RawFd, bytes);
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  bool written = true;
  size_t done = 0;
  while (written && done < bytes.size()) {
    ssize_t n = write(RawFd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN && RawIsPipe) {
      pollfd p{RawFd, POLLOUT, 0};
      int ready = poll(&p, 1, PipeTimeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      written = ready > 0 && !(p.revents & (POLLERR | POLLHUP));
    } else {
      if (n < 0 && errno == EPIPE && !sigismember(&before, SIGPIPE)) {
        timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
      }
      written = false;
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return written;
}

static void WriteRaw(const std::string& bytes) {
  if (RawJobFailed) return;
  if (OpenRaw() && WriteRawBytes(bytes)) return;
  RawJobFailed = true;
  CloseRaw();  // opened again for the next job
}

// --- Running the spooler's programs: an argument list, no shell, a bounded wait. ---

namespace {
struct ProgramRun {
  bool ran;         // started and ended by itself within the time allowed
  int exitStatus;   // when ran
  std::string out;  // standard output and error together
};
}  // namespace

static long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The environment of a child, with messages in English so that they can be read.
static std::vector<char*> ChildEnvironment(std::vector<std::string>& storage) {
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANGUAGE=", 9) != 0) storage.push_back(*e);
  storage.push_back("LC_ALL=C");
  std::vector<char*> env;
  for (std::string& s : storage) env.push_back(s.data());
  env.push_back(nullptr);
  return env;
}

static ProgramRun RunProgram(std::vector<std::string> args, int timeoutMs) {
  ProgramRun run{false, -1, ""};
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStorage;
  std::vector<char*> env = ChildEnvironment(envStorage);
  pid_t pid;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return run;
  }
  long deadline = NowMs() + timeoutMs;
  bool open = true;
  while (open && NowMs() < deadline) {
    pollfd p{pipeFds[0], POLLIN, 0};
    int ready = poll(&p, 1, int(std::max(1L, deadline - NowMs())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) open = false;
    else run.out.append(buffer, size_t(n));
  }
  close(pipeFds[0]);
  int status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(pid, &status, WNOHANG)) == 0 && NowMs() < deadline) {
    timespec pause{0, 10 * 1000000};
    nanosleep(&pause, nullptr);
  }
  if (waited == pid) {
    run.ran = WIFEXITED(status);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else if (waited == 0) {  // out of time
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return run;
}

// The spooler's default queue when the scheduler runs and has one, else "".
static std::string SpoolerQueue() {
  ProgramRun scheduler = RunProgram({"lpstat", "-r"}, LpstatTimeoutMs);
  if (!scheduler.ran || scheduler.out.find("scheduler is running") == std::string::npos) return "";
  ProgramRun destination = RunProgram({"lpstat", "-d"}, LpstatTimeoutMs);
  const std::string label = "system default destination: ";
  size_t at = destination.out.find(label);
  if (!destination.ran || destination.exitStatus != 0 || at == std::string::npos) return "";
  size_t start = at + label.size();
  size_t end = destination.out.find_first_of("\r\n", start);
  return destination.out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

static bool ProgramInPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// --- The rendered destinations. ---

static bool WriteNewFile(const std::string& name, const std::string& bytes, int extraFlags) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extraFlags, 0644);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes);
  if (close(fd) != 0) written = false;
  return written;
}

// Writes bytes into a file just opened as fd and closes it; on failure the file is removed.
static bool FillAndClose(int fd, const std::string& name, const std::string& bytes) {
  bool written = WriteAll(fd, bytes);
  if (close(fd) != 0) written = false;
  if (!written) unlink(name.c_str());
  return written;
}

static std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

static bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The user's documents folder as the desktop names it (XDG_DOCUMENTS_DIR, from the
// environment or from user-dirs.dirs), or "" when none is set apart from the home folder.
static std::string DocumentsFolder(const std::string& home) {
  std::string value;
  if (const char* set = std::getenv("XDG_DOCUMENTS_DIR")) {
    value = set;
  } else {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dirs = (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirs);
    const std::string key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(in, line);) {
      size_t at = line.find_first_not_of(" \t");
      if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
      value = line.substr(at + key.size());
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    }
  }
  if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  if (value.empty() || value[0] != '/' || value == home || !IsFolder(value)) return "";
  return value;
}

// The errors of a folder that takes no new file from us.
static bool FolderRefuses(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// The report of a printout saved for want of a printer: one line of the prompt area
// (ReportWidth characters) that says so and names the file, the folder first, then ".pdf"
// left out where the whole does not fit. Standard error gets the full path.
static std::string NoPrinterReport(const std::string& folderShown, const std::string& name) {
  constexpr size_t ReportWidth = 23;
  const std::string lead = "No printer\x1A";  // the arrow of code page 437
  std::string stem = name.substr(0, name.size() - 4);
  for (const std::string& text : {lead + folderShown + name, lead + folderShown + stem})
    if (text.size() <= ReportWidth) return text;
  return lead + stem;
}

// PLORIN-1.pdf, PLORIN-2.pdf, ... : the first name not yet taken, in the working folder;
// when that folder cannot be written, in the documents folder, else in the home folder.
static PrintReport SaveNumberedPdf(const std::string& pdf) {
  std::string home = HomeFolder();
  std::string documents = DocumentsFolder(home);
  struct Folder {
    std::string path, shown;  // path "" is the working folder
  };
  std::vector<Folder> folders = {{"", ""}};
  auto shownUnderHome = [&](const std::string& path) {
    return !home.empty() && path.rfind(home + "/", 0) == 0 ? "~" + path.substr(home.size()) + "/" : path + "/";
  };
  if (!documents.empty()) folders.push_back({documents, shownUnderHome(documents)});
  if (IsFolder(home)) folders.push_back({home, "~/"});
  for (const Folder& folder : folders) {
    std::string prefix = folder.path.empty() ? "" : folder.path + "/";
    for (int number = 1; number < 100000; ++number) {
      std::string name = "PLORIN-" + std::to_string(number) + ".pdf";
      std::string path = prefix + name;
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0 && FolderRefuses(errno)) break;  // on to the next folder
      if (fd < 0 || !FillAndClose(fd, path, pdf)) return {false, "Cannot write file."};
      std::string full = path;
      if (folder.path.empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) full = std::string(cwd) + (cwd[1] ? "/" : "") + name;
      }
      std::fprintf(stderr, "plorin: no printer found; the printout is saved as %s\n", full.c_str());
      return {true, NoPrinterReport(folder.shown, name)};
    }
  }
  std::fprintf(stderr, "plorin: no printer found, and no folder takes the printout\n");
  return {false, "Cannot write file."};
}

static PrintReport SendToSpooler(const std::string& pdf, const std::string& queue) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/plorin-XXXXXX.pdf";
  int fd = mkostemps(name.data(), 4, O_CLOEXEC);
  if (fd < 0 || !FillAndClose(fd, name, pdf)) return {false, "Cannot write file."};
  ProgramRun lp = RunProgram({"lp", "-t", "PLORIN puzzle", "--", name}, LpTimeoutMs);
  unlink(name.c_str());
  if (lp.ran && lp.exitStatus == 0) return {true, "Sent to " + queue};
  while (!lp.out.empty() && std::isspace(static_cast<unsigned char>(lp.out.back()))) lp.out.pop_back();
  std::fprintf(stderr, "plorin: lp did not take the print job%s%s\n", lp.out.empty() ? "." : ": ", lp.out.c_str());
  return {false, lp.ran ? "Spooler refused job." : "Spooler not answering."};
}

static PrintReport RenderJob(std::string& pdf) {
  RenderedPdf rendered = RenderPrintoutPdf(JobBytes, SystemPaperSize());
  if (!rendered.ok) {
    std::fprintf(stderr, "plorin: the printout cannot be rendered: %s\n", rendered.error.c_str());
    return {false, "Cannot render printout."};
  }
  pdf = std::move(rendered.pdf);
  return {true, ""};
}

static PrintReport EndRenderedJob(Route route) {
  std::string pdf;
  PrintReport report = RenderJob(pdf);
  if (!report.ok) return report;
  if (route == Route::PdfFile) {
    if (!WriteNewFile(PrinterDestination, pdf, O_TRUNC)) return {false, "Cannot write file."};
    return {true, "Saved " + BaseName(PrinterDestination)};
  }
  std::string queue = ProgramInPath("lp") ? SpoolerQueue() : "";
  if (queue.empty()) return SaveNumberedPdf(pdf);
  return SendToSpooler(pdf, queue);
}

// An Epson (ESC/P) printer as the printout needs it: reset (ESC @), the PC 437 graphics
// table (ESC t 1), codes 128..159 printable (ESC 6), 12 characters per inch (ESC M).
bool PrinterInitFor(const std::string& model, std::string& bytes) {
  if (model != "epson") return false;
  bytes = "\x1B@\x1Bt\x01\x1B" "6\x1BM";
  return true;
}

void PrinterOpen() {
  HostBeforeFileAccess();
  JobBytes.clear();
  RawJobFailed = false;
  RawJobStarted = false;
  CloseRaw();
  if (RouteOf(PrinterDestination) == Route::Raw) OpenRaw();  // a failure shows at the first job
}

void PrinterWrite(const std::string& bytes) {
  HostBeforeFileAccess();
  switch (RouteOf(PrinterDestination)) {
    case Route::Discard:
      break;
    case Route::Raw:
      if (!RawJobStarted && !PrinterInitBytes.empty()) WriteRaw(PrinterInitBytes);
      RawJobStarted = true;
      WriteRaw(bytes);
      break;
    case Route::Spooler:
    case Route::PdfFile:
      JobBytes += bytes;
      break;
  }
}

PrintReport PrinterEndJob() {
  HostBeforeFileAccess();
  Route route = RouteOf(PrinterDestination);
  PrintReport report{true, ""};
  if (route == Route::Raw && RawJobFailed) report = {false, "Printer not ready."};
  if ((route == Route::Spooler || route == Route::PdfFile) && !JobBytes.empty()) report = EndRenderedJob(route);
  JobBytes.clear();
  RawJobFailed = false;
  RawJobStarted = false;
  return report;
}
