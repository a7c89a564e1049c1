// plorin.js / plorin.wasm: the program in a browser page.
#include <cstdio>

#include "core/startup.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "platform/web/web_host.h"

extern "C" void plorin_ended(int status);

int main() {
  ResetPc();
  int status;
  {
    WebHost host;
    status = RunPlorinOn(host);
  }
  plorin_ended(status);
  return status;
}
