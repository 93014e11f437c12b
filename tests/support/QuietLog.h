#pragma once

#include "engine/core/Log.h"

namespace testing_support {

// Keeps the log off stderr while it lives, for tests that provoke errors on purpose; the log's
// file and its kept error lines still get every line.
class QuietLog {
 public:
  QuietLog() { engine::Log::SetEchoToStderr(false); }
  ~QuietLog() { engine::Log::SetEchoToStderr(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace testing_support
