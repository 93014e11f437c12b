#include "engine/platform/sdl/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace engine::SystemFont {
namespace {

constexpr const char* kMissing =
    "No font: fontconfig finds no scalable sans-serif face; install one (on Debian: fonts-dejavu-core)";

Found Look() {
  Found out;
  if (!FcInit()) {
    out.problem = "No font: fontconfig cannot start";
    return out;
  }
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold:scalable=true"));
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcChar8* file = nullptr;
  FcBool scalable = FcFalse;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
    std::error_code ec;
    const std::filesystem::path path(reinterpret_cast<const char*>(file));
    if (std::filesystem::is_regular_file(path, ec)) out.file = path;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(wanted);
  if (out.file.empty()) out.problem = kMissing;
  return out;
}

}  // namespace

const Found& Sans() {
  static const Found found = Look();
  return found;
}

}  // namespace engine::SystemFont
