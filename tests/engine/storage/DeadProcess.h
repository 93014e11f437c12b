#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testing_support {

// The id of a process that has ended: a child that exits at once, reaped. Temporaries named
// with it count as stale.
inline std::string DeadProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return std::to_string(child);
}

}  // namespace testing_support
