/*
 * Flushes the C++ and C output buffers before ending the process, because _exit would drop
 * unwritten text.
 */
#include "engine/app/ProcessEnd.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace engine {

void EndProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  std::fflush(nullptr);
  if (kLeaveHeapToProcessEnd) ::_exit(status);
  std::exit(status);
}

}  // namespace engine
