/*
 * Turns player settings into JSON text and back, and decides where their file lives. Locate comes
 * first: it picks the path and may move a file from the data directory to the configuration
 * directory; Load and Save then work on the path they are given. Parse starts from the defaults
 * and replaces just the fields it can use, so one bad value costs that field or its pair and not
 * the rest. Problems are gathered into one line, which Load logs and also returns.
 */
#include "engine/platform/settings/PlayerSettingsFile.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ConfigDirectory.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads the fields it is asked for from one JSON object, keeping the default of any field whose
// value is unusable and noting its name.
class FieldReader {
 public:
  // The object and the list are held by reference and must outlive the reader. Readers for nested
  // objects share one list, and the prefix tells their fields apart, as in "window.x".
  FieldReader(const json& object, std::string prefix, std::vector<std::string>& bad)
      : object_(object), prefix_(std::move(prefix)), bad_(bad) {}

  // A missing field gives nullptr and is not noted as bad: the default simply stays.
  const json* Get(const char* name) {
    if (!object_.is_object() || !object_.contains(name)) return nullptr;
    return &object_.at(name);
  }
  void Bad(const char* name) { bad_.push_back(prefix_ + name); }

  void Bool(const char* name, bool& value) {
    const json* v = Get(name);
    if (!v) return;
    if (v->is_boolean()) value = v->get<bool>();
    else Bad(name);
  }
  // Both ends count: 0 and 1 are accepted, while 1.5 is noted and leaves value as it was.
  void Fraction(const char* name, float& value) {
    const json* v = Get(name);
    if (!v) return;
    if (v->is_number() && v->get<double>() >= 0 && v->get<double>() <= 1) value = v->get<float>();
    else Bad(name);
  }
  // True only when value was stored, which lets the caller accept two numbers as a pair. A number
  // written with a fraction, such as 800.0, is not an integer to the JSON library and is refused.
  bool Int(const char* name, int lo, int hi, int& value) {
    const json* v = Get(name);
    if (!v) return false;
    if (v->is_number_integer() && v->get<long long>() >= lo && v->get<long long>() <= hi) {
      value = static_cast<int>(v->get<long long>());
      return true;
    }
    Bad(name);
    return false;
  }

 private:
  const json& object_;
  std::string prefix_;
  std::vector<std::string>& bad_;
};

// These words must stay the ones Parse compares with, or a saved choice would be refused when it
// is loaded.
const char* RendererName(PlayerSettings::RendererChoice r) {
  switch (r) {
    case PlayerSettings::RendererChoice::Software: return "software";
    case PlayerSettings::RendererChoice::Accelerated: return "accelerated";
    default: return "auto";
  }
}

constexpr int kMaxPosition = 1 << 16;

// Three decimals are plenty for a volume, and "0.8" reads better in the file than 0.800000011920929.
double Volume(float v) { return std::isfinite(v) ? std::round(std::clamp(v, 0.0f, 1.0f) * 1000) / 1000 : 1.0; }

}  // namespace

std::string PlayerSettingsFile::Serialize(const PlayerSettings& s) {
  json window = {{"fullscreen", s.fullscreen}};
  // A size of 0 × 0 means none was chosen. It is left out, since Parse would report anything below
  // MinWindowSide as a bad value.
  if (s.windowWidth > 0 && s.windowHeight > 0) {
    window["width"] = s.windowWidth;
    window["height"] = s.windowHeight;
  }
  if (s.windowX) window["x"] = *s.windowX;
  if (s.windowY) window["y"] = *s.windowY;
  const json doc = {{"version", 1},
                    {"window", window},
                    {"sound", {{"musicVolume", Volume(s.musicVolume)}, {"effectsVolume", Volume(s.effectsVolume)}, {"mute", s.mute}}},
                    {"reducedMotion", s.reducedMotion},
                    {"renderer", RendererName(s.renderer)}};
  return doc.dump(2) + "\n";
}

PlayerSettingsFile::Loaded PlayerSettingsFile::Parse(std::string_view text) {
  Loaded out;
  // The last argument turns exceptions off: broken text comes back as a discarded value, tested
  // next.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.problem = "not a settings file (expected a JSON object)";
    return out;
  }
  std::vector<std::string> bad;
  PlayerSettings& s = out.settings;
  FieldReader top(doc, "", bad);

  // A field of the wrong type is noted once under its own name, and nothing inside it is read.
  if (const json* w = top.Get("window"); w && !w->is_object()) {
    top.Bad("window");
  } else if (w) {
    FieldReader window(*w, "window.", bad);
    int width = 0, height = 0;
    const bool hasWidth = window.Int("width", PlayerSettings::MinWindowSide, PlayerSettings::MaxWindowSide, width);
    const bool hasHeight = window.Int("height", PlayerSettings::MinWindowSide, PlayerSettings::MaxWindowSide, height);
    // A size is only used whole: half of one would give a window of a shape nobody chose.
    if (hasWidth && hasHeight) {
      s.windowWidth = width;
      s.windowHeight = height;
    } else if (hasWidth != hasHeight) {
      window.Bad(hasWidth ? "height" : "width");
    }
    int x = 0, y = 0;
    const bool hasX = window.Int("x", -kMaxPosition, kMaxPosition, x);
    const bool hasY = window.Int("y", -kMaxPosition, kMaxPosition, y);
    // Like the size, a position counts only as a pair; otherwise both stay unset and the window is
    // centred.
    if (hasX && hasY) {
      s.windowX = x;
      s.windowY = y;
    } else if (hasX != hasY) {
      window.Bad(hasX ? "y" : "x");
    }
    window.Bool("fullscreen", s.fullscreen);
  }

  if (const json* snd = top.Get("sound"); snd && !snd->is_object()) {
    top.Bad("sound");
  } else if (snd) {
    FieldReader sound(*snd, "sound.", bad);
    sound.Fraction("musicVolume", s.musicVolume);
    sound.Fraction("effectsVolume", s.effectsVolume);
    sound.Bool("mute", s.mute);
  }

  top.Bool("reducedMotion", s.reducedMotion);
  if (const json* r = top.Get("renderer")) {
    const std::string name = r->is_string() ? r->get<std::string>() : "";
    if (name == "auto") s.renderer = PlayerSettings::RendererChoice::Automatic;
    else if (name == "software") s.renderer = PlayerSettings::RendererChoice::Software;
    else if (name == "accelerated") s.renderer = PlayerSettings::RendererChoice::Accelerated;
    else top.Bad("renderer");
  }

  if (!bad.empty()) {
    out.problem = "bad value for";
    // Joins the names into one line, for example "bad value for window.x, renderer (the default is
    // used)".
    for (std::size_t i = 0; i < bad.size(); ++i) out.problem += (i ? ", " : " ") + bad[i];
    out.problem += " (the default is used)";
  }
  return out;
}

// Returns the path to use, falling back to the data directory whenever the configuration directory
// cannot be had or the move fails, so existing settings stay reachable. Without mayWrite nothing
// is created or moved.
std::filesystem::path PlayerSettingsFile::Locate(const std::filesystem::path& dataDirectory, bool mayWrite) {
  namespace fs = std::filesystem;
  const fs::path old = dataDirectory / std::string(FileName);
  const Result<fs::path> config = ConfigDirectory::DefaultPath();
  if (!config) {
    Log::Error("Settings stay in the data directory: " + config.Error());
    return old;
  }
  const fs::path file = *config / std::string(FileName);
  std::error_code ec;
  // Says where the settings are now: the new path if anything has that name, even a dangling link,
  // or if there is no old file to read; otherwise the old path.
  if (!mayWrite) return fs::exists(fs::symlink_status(file, ec)) || !fs::is_regular_file(old, ec) ? file : old;
  // An existing directory is no error here. It must exist before the rename below, which does not
  // create it.
  fs::create_directories(*config, ec);
  if (ec) {
    Log::Error("Settings stay in the data directory: cannot create " + config->string() + ": " + ec.message());
    return old;
  }
  // Only a plain file is moved: whatever else has the name is no settings file to keep.
  if (fs::exists(fs::symlink_status(file, ec)) || fs::symlink_status(old, ec).type() != fs::file_type::regular)
    return file;
  // Within one file system the rename moves the file in one step, so no half-written copy can
  // appear.
  fs::rename(old, file, ec);
  if (ec == std::errc::cross_device_link) {
    // Another file system: a copy that is whole before the old file goes.
    const auto bytes = AtomicFile::Read(old, 1 << 20);
    const Result<void> copied =
        bytes ? AtomicFile::Write(file, std::span<const std::uint8_t>(*bytes)) : Result<void>::Failure(bytes.Error());
    if (!copied) {
      Log::Error("Settings file " + old.string() + " not moved to " + file.string() + ": " + copied.Error());
      return old;
    }
    fs::remove(old, ec);
    // A failed removal does not undo the move: the new file is complete, and the next call returns
    // it without looking at the old one.
    ec.clear();
  }
  if (ec) {
    Log::Error("Settings file " + old.string() + " not moved to " + file.string() + ": " + ec.message());
    return old;
  }
  Log::Info("Settings moved from " + old.string() + " to " + file.string());
  return file;
}

PlayerSettingsFile::Loaded PlayerSettingsFile::Load(const std::filesystem::path& file) {
  std::error_code ec;
  // No file yet is normal on a first run, so the defaults come back without a problem or a log
  // line. A dangling link does have a status of its own, so it goes on to the read.
  if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return {};
  Loaded out;
  auto bytes = AtomicFile::Read(file, 1 << 20);
  if (!bytes) {
    out.problem = "cannot be read: " + bytes.Error();
  } else {
    out = Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
  // Whichever step set the problem, it is logged here once; the settings returned with it are
  // still usable, with defaults in place of what failed.
  if (!out.problem.empty()) Log::Error("Settings file " + file.string() + ": " + out.problem);
  return out;
}

Result<void> PlayerSettingsFile::Save(const std::filesystem::path& file, const PlayerSettings& settings) {
  // The serialised text is a temporary that lives until the end of this statement, so the view
  // stays valid throughout the write.
  return AtomicFile::Write(file, std::string_view(Serialize(settings)));
}

}  // namespace engine
