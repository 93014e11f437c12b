#include "engine/storage/Storage.h"

namespace engine {
namespace {

struct StorageState {
  std::string problem;
  bool noticeTaken = false;
};

StorageState& State() {
  static StorageState state;
  return state;
}

}  // namespace

void Storage::Reset() { State() = StorageState{}; }

void Storage::ReportNotKept(std::string_view reason) {
  StorageState& s = State();
  if (s.problem.empty()) s.problem = reason.empty() ? std::string("progress is not being saved") : std::string(reason);
}

bool Storage::ProgressKept() { return State().problem.empty(); }

const std::string& Storage::Problem() { return State().problem; }

bool Storage::TakeNotice() {
  StorageState& s = State();
  if (s.problem.empty() || s.noticeTaken) return false;
  s.noticeTaken = true;
  return true;
}

}  // namespace engine
