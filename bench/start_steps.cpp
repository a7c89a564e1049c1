// The steps of each program's start, in ms from exec: each round starts each program once, in
// turn, with bench/start_steps_probe.cpp loaded ahead of SDL, lets it run half a second and
// ends it; the median of each step over the rounds is printed, one line per program.
//
//   start_steps PROBE_LIBRARY ROUNDS PROGRAM [ARG...] [-- PROGRAM [ARG...]]...
//
// Built and run by scripts/measure_window.sh, on the display in DISPLAY.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "program_list.h"

namespace {

const char* const Steps[] = {"loaded", "events", "video", "present", "presented"};

std::map<std::string, double> Run(const char* probe, const std::vector<std::string>& program,
                                  const std::string& out) {
  std::remove(out.c_str());
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LD_PRELOAD", probe, 1);
    setenv("START_STEPS_OUT", out.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    std::vector<char*> argv;
    for (const std::string& a : program) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    setenv("START_STEPS_T0", std::to_string(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec).c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::map<std::string, double> steps;
  std::ifstream in(out);
  std::string step;
  double ms;
  while (in >> step >> ms)
    if (!steps.count(step)) steps[step] = ms;
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: start_steps PROBE_LIBRARY ROUNDS PROGRAM [ARG...] [-- PROGRAM...]...\n", stderr);
    return 2;
  }
  const char* probe = argv[1];
  const int rounds = std::atoi(argv[2]);
  const std::vector<std::vector<std::string>> programs = ProgramList(argc, argv, 3);
  const std::string out = "start_steps." + std::to_string(getpid());
  std::vector<std::map<std::string, std::vector<double>>> times(programs.size());
  for (int round = 0; round < rounds; round++)
    for (size_t p = 0; p < programs.size(); p++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      for (const auto& [step, ms] : Run(probe, programs[p], out)) times[p][step].push_back(ms);
    }
  std::remove(out.c_str());
  std::printf("%-10s", "median ms");
  for (const char* s : Steps) std::printf(" %9s", s);
  std::printf("\n");
  for (size_t p = 0; p < programs.size(); p++) {
    std::printf("%-10s", "");
    for (const char* s : Steps) {
      std::vector<double>& v = times[p][s];
      if (v.empty()) {
        std::printf(" %9s", "-");
        continue;
      }
      std::sort(v.begin(), v.end());
      std::printf(" %9.1f", v[v.size() / 2]);
    }
    std::string name;
    for (const std::string& a : programs[p]) name += (name.empty() ? "" : " ") + a;
    std::printf("  %s\n", name.c_str());
  }
  return 0;
}
