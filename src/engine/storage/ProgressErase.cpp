#include "engine/storage/ProgressErase.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

// The marker: a header line, one file name per line, an end line. Written atomically, so a marker
// without its end line was not written by an erase.
constexpr std::string_view kHeaderLine = "updraft erase 1";
constexpr std::string_view kEndLine = "end";

std::string MarkerText(std::span<const std::string_view> files) {
  std::string text(kHeaderLine);
  text.push_back('\n');
  for (std::string_view file : files) {
    text += file;
    text.push_back('\n');
  }
  text += kEndLine;
  text.push_back('\n');
  return text;
}

std::optional<std::vector<std::string>> ParseMarker(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 2 || lines.front() != kHeaderLine || lines.back() != kEndLine) return std::nullopt;
  return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
}

// Erases the files, then the keys, then the marker. Why it stopped short; empty when all went.
std::string EraseNamed(const DataDirectory& directory, PreferenceStore& prefs, const std::vector<std::string>& files) {
  for (const std::string& file : files)
    if (const auto deleted = directory.Delete(file); !deleted) return deleted.Error();
  prefs.DeleteAll();
  if (!prefs.WriteError().empty()) return prefs.WriteError();
  if (const auto deleted = directory.Delete(ProgressErase::MarkerFileName); !deleted) return deleted.Error();
  return {};
}

// Whatever this run saved now would be erased by the next start's finish, or would sit beside
// files the erase has not reached yet: so nothing more is written.
void HoldUntilNextStart(DataDirectory& directory, PreferenceStore& prefs, const std::string& why) {
  const std::string line = "the reset of progress could not be finished (" + why +
                           "); the next start finishes it, and this run's progress is not kept";
  Log::Error(line);
  directory.HoldWrites(line);
  prefs.HoldWrites(line);
  Storage::ReportNotKept(line);
}

}  // namespace

Result<void> ProgressErase::Run(DataDirectory& directory, PreferenceStore& prefs,
                                std::span<const std::string_view> files) {
  const std::string text = MarkerText(files);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (const auto marked = directory.WriteBytes(MarkerFileName, bytes); !marked)
    return Result<void>::Failure("nothing was reset: " + marked.Error());
  const std::string stopped = EraseNamed(directory, prefs, std::vector<std::string>(files.begin(), files.end()));
  if (!stopped.empty()) HoldUntilNextStart(directory, prefs, stopped);
  return Result<void>::Success();
}

void ProgressErase::FinishPending(DataDirectory& directory, PreferenceStore& prefs) {
  if (!directory.Exists(MarkerFileName)) return;
  const auto bytes = directory.ReadBytes(MarkerFileName);
  auto files = bytes ? ParseMarker(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                     : std::nullopt;
  if (files) {
    for (const std::string& file : *files)
      if (!directory.PathOf(file)) files.reset();
  }
  if (!files) {
    const auto path = directory.PathOf(MarkerFileName);
    Log::Error("'" + (path ? path->string() : std::string(MarkerFileName)) +
               "' is not a reset marker (" + (bytes ? std::string("not in its format") : bytes.Error()) +
               "); it is removed and nothing is reset");
    (void)directory.Delete(MarkerFileName);
    return;
  }
  Log::Info("finishing a reset of progress that was interrupted");
  const std::string stopped = EraseNamed(directory, prefs, *files);
  if (!stopped.empty()) HoldUntilNextStart(directory, prefs, stopped);
}

}  // namespace engine
