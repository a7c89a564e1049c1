#include "platform/printer_port.h"
// PENDING: to be written.
std::string PrinterDestination;
void PrinterOpen() {}
void PrinterWrite(const std::string&) {}
PrintReport PrinterEndJob() { return {true, ""}; }
