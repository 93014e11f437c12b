/*
 * Runs one updraft-save command: it turns save files into JSON and back, and lists, sets or
 * deletes preference keys. `SaveTool::Run` makes a `Command` for the call, which picks the handler
 * by the first argument and checks the argument count before touching a file. Handlers return the
 * exit status; results go to `out` and errors to `err`. Commands that write first check their
 * input, then take the directory lock, and only then clear old temporaries and write. The lock
 * lives in the `Command`, so it lasts until the command has finished.
 */
#include "updraft-save/SaveTool.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/BuildInfo.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DirectoryLock.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/SaveRecords.h"

namespace game {
namespace {

struct Usage {
  const char* arguments;
  const char* meaning;
};

// Only the help text is made from this table. `Command::Run` has its own dispatch and repeats the
// argument lists for its error lines, so a new or changed command must be edited in both places.
constexpr Usage kUsages[] = {
    {"decode FILE", "print the save record in FILE as JSON"},
    {"encode CLASS JSONFILE OUT", "write a save file of record CLASS from JSON (missing members take defaults)"},
    {"prefs DIR", "print every preference key of data directory DIR as JSON"},
    {"set-pref DIR KEY VALUE", "set preference KEY of data directory DIR to the 32-bit integer VALUE"},
    {"delete-pref DIR KEY", "delete preference KEY of data directory DIR"},
    {"--version", "print the version"},
    {"--help", "print this text"},
};

// Bytes that are not valid UTF-8 are printed as the replacement character; with the default
// handler `dump` would throw and the command would print nothing of the record.
std::string Dump(const nlohmann::json& json) {
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Serves a single call: it keeps references to the caller's arguments and streams, which must
// outlive it.
class Command {
 public:
  Command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
      : args(args), out(out), err(err) {}

  int Run() {
    if (args.empty()) return Bad("no command given; see updraft-save --help");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
      out << SaveTool::Usage();
      return SaveTool::Done;
    }
    if (command == "--version") {
      out << "updraft-save " << engine::BuildInfo::Version() << '\n';
      return SaveTool::Done;
    }
    if (command == "decode") return Arity(2) ? Decode() : WrongArity("decode FILE");
    if (command == "encode") return Arity(4) ? Encode() : WrongArity("encode CLASS JSONFILE OUT");
    if (command == "prefs") return Arity(2) ? Prefs() : WrongArity("prefs DIR");
    if (command == "set-pref") return Arity(4) ? SetPref() : WrongArity("set-pref DIR KEY VALUE");
    if (command == "delete-pref") return Arity(3) ? DeletePref() : WrongArity("delete-pref DIR KEY");
    return Bad("unknown command '" + command + "'; see updraft-save --help");
  }

 private:
  // The count includes the command word itself: `set-pref DIR KEY VALUE` is 4.
  bool Arity(std::size_t count) const { return args.size() == count; }
  int WrongArity(const std::string& use) { return Bad("wrong number of arguments; use: updraft-save " + use); }

  // Returns the status along with printing the line, so that a handler can leave with `return
  // Bad(...)`.
  int Bad(const std::string& line) {
    err << "updraft-save: " << line << '\n';
    return SaveTool::BadInput;
  }

  int Decode() {
    auto bytes = engine::AtomicFile::Read(args[1], engine::DataDirectory::MaxFileBytes);
    if (!bytes) return Bad(bytes.Error());
    auto json = DecodeToJson(*bytes);
    if (!json) return Bad(args[1] + ": " + json.Error());
    out << Dump(*json) << '\n';
    return SaveTool::Done;
  }

  int Encode() {
    auto text = engine::AtomicFile::Read(args[2]);
    if (!text) return Bad(text.Error());
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line turns into an error naming the file.
    const auto json = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
    if (json.is_discarded()) return Bad(args[2] + ": not valid JSON");
    auto bytes = EncodeFromJson(args[1], json);
    if (!bytes) return Bad(args[2] + ": " + bytes.Error());
    // A bare name such as `slot.sav` has an empty parent path, which stands for the current
    // directory and is locked as "."; `out/slot.sav` locks `out`.
    const std::filesystem::path directory = std::filesystem::path(args[3]).parent_path();
    if (!HoldForEditing(directory.empty() ? std::filesystem::path(".") : directory)) return SaveTool::WriteFailed;
    RemoveStaleTemporaries(directory);
    const auto written = engine::AtomicFile::Write(args[3], *bytes);
    if (!written) {
      err << "updraft-save: " << written.Error() << '\n';
      return SaveTool::WriteFailed;
    }
    return SaveTool::Done;
  }

  // Opens the store of an existing data directory; refuses a damaged one rather than replace it.
  // With `forEditing`, a directory a game is using is refused, and held while this edits it.
  std::optional<engine::PreferenceStore> OpenStore(int& status, bool forEditing) {
    // On failure the error is already printed and `status` holds the exit status; on success
    // `status` is left as it was.
    std::error_code ec;
    if (!std::filesystem::is_directory(args[1], ec)) {
      status = Bad("'" + args[1] + "' is not a directory");
      return std::nullopt;
    }
    // The lock comes before the store is loaded. Taken later, a game could change the file in
    // between, and the edit would write back old values.
    if (forEditing && !HoldForEditing(args[1])) {
      status = SaveTool::WriteFailed;
      return std::nullopt;
    }
    RemoveStaleTemporaries(args[1]);
    engine::PreferenceStore store(std::filesystem::path(args[1]) / engine::PreferenceStore::FileName);
    if (!store.Trusted()) {
      using State = engine::PreferenceStore::LoadState;
      // Any state other than the two named here is reported as damage.
      const char* what = store.State() == State::Unreadable ? "' cannot be read: "
                         : store.State() == State::Newer    ? "' comes from a newer version of the game: "
                                                            : "' is damaged: ";
      status = Bad("preference file '" + store.File().string() + what + store.LoadError());
      return std::nullopt;
    }
    return store;
  }

  int Prefs() {
    int status = SaveTool::Done;
    // Listing takes no lock, so it also works while a game is using the directory.
    auto store = OpenStore(status, false);
    if (!store) return status;
    // Starts as an object because a default JSON value is null: a store without keys prints {}.
    nlohmann::json keys = nlohmann::json::object();
    for (const auto& [key, value] : store->All()) keys[key] = value;
    out << Dump(keys) << '\n';
    return SaveTool::Done;
  }

  int SetPref() {
    const std::string& key = args[2];
    if (key.empty()) return Bad("the key is empty");
    std::int32_t value = 0;
    const std::string& text = args[3];
    // `from_chars` takes no leading space or plus sign. `12x` is refused because parsing stops
    // before the end, and 2147483648 because it overflows and sets `ec`; -2147483648 is accepted.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      return Bad("'" + text + "' is not a 32-bit integer");
    }
    int status = SaveTool::Done;
    auto store = OpenStore(status, true);
    if (!store) return status;
    // No separate save call follows: the outcome of the change is read from the store's
    // `WriteError` in `Written`.
    store->SetInt(key, value);
    return Written(*store);
  }

  int DeletePref() {
    if (args[2].empty()) return Bad("the key is empty");
    int status = SaveTool::Done;
    auto store = OpenStore(status, true);
    if (!store) return status;
    store->DeleteKey(args[2]);
    return Written(*store);
  }

  // A running game rewrites its files from what it holds in memory, so an edit made under it would
  // be lost without a word: the directory is held while this edits it, and refused while a game
  // has it. A directory that exists but cannot be locked (a file system without locks) is edited
  // all the same. False after one line on `err`.
  bool HoldForEditing(const std::filesystem::path& directory) {
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) return true;  // the write reports it
    engine::DirectoryLock::Refusal refusal;
    hold = engine::DirectoryLock::Take(directory, refusal);
    // Only a directory in use stops the edit; when the lock fails for another reason, `hold` stays
    // empty and the edit goes on.
    if (hold || !refusal.inUse) return true;
    err << "updraft-save: another Updraft is using the data directory '" << directory.string()
        << "'; nothing was changed (quit the game first, or it would overwrite the change)\n";
    return false;
  }

  // What a killed run of the game or of this tool left behind; a running one's are kept.
  static void RemoveStaleTemporaries(const std::filesystem::path& directory) {
    engine::AtomicFile::RemoveStaleTemporaries(directory.empty() ? std::filesystem::path(".") : directory);
  }

  int Written(const engine::PreferenceStore& store) {
    if (store.WriteError().empty()) return SaveTool::Done;
    err << "updraft-save: " << store.WriteError() << '\n';
    return SaveTool::WriteFailed;
  }

  const std::vector<std::string>& args;
  std::ostream& out;
  std::ostream& err;
  // A member rather than a local of `HoldForEditing`, because the lock must still be held when the
  // handler writes afterwards.
  std::optional<engine::DirectoryLock> hold;
};

}  // namespace

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    // The temporary `Command` is destroyed at the end of this statement, or while an exception
    // unwinds, so the lock is released before `Run` returns.
    return Command(args, out, err).Run();
  } catch (const std::exception& e) {
    err << "updraft-save: " << e.what() << '\n';
    return BadInput;
  }
}

std::string SaveTool::Usage() {
  std::string text = "updraft-save: inspect and edit Updraft save files and preference keys\n\nUse:\n";
  // Each entry takes two lines, the call and its meaning indented below it.
  for (const auto& use : kUsages) {
    text += "  updraft-save " + std::string(use.arguments) + "\n      " + use.meaning + "\n";
  }
  text += "\nRecord classes: ";
  for (std::size_t i = 0; i < SaveRecordClassNames.size(); ++i) {
    text += (i ? ", " : "") + std::string(SaveRecordClassNames[i]);
  }
  text += "\nExit status: 0 done, 1 a file could not be written or a game is using the directory, 2 bad input.\n";
  return text;
}

}  // namespace game
