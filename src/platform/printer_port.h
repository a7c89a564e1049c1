// The printer port "LPT1". Bytes pass unchanged to the host's destination; a print job is
// what one print command writes, and it goes out when the command ends it.
#pragma once
#include <string>

// Chosen by the host's --printer option before the program starts: "" discards the bytes
// (headless default), "lp" the system's print spooler (window default), a name ending in
// ".pdf" a rendered PDF file, anything else a file or device that takes the raw bytes.
extern std::string PrinterDestination;

// Sent to a raw destination before each printout, to set the printer up ("" sends nothing).
extern std::string PrinterInitBytes;
// The set-up bytes for a printer model named on the command line ("epson"); false when unknown.
bool PrinterInitFor(const std::string& model, std::string& bytes);

struct PrintReport {
  bool ok;              // false: the job failed; message says why
  std::string message;  // what the user should be told (where the printout went), or ""
};

void PrinterOpen();
void PrinterWrite(const std::string& bytes);
PrintReport PrinterEndJob();
