/*
 * Finds one sans-serif font file and remembers the outcome for the whole process. Sans runs Look
 * on its first call; Look gives either a file that exists or a problem text, from a fixed path
 * under Emscripten and from fontconfig elsewhere.
 */
#include "engine/platform/sdl/SystemFont.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace engine::SystemFont {
namespace {

#ifdef __EMSCRIPTEN__
// The page has no fontconfig: its one face is packed with its files at this path (web/CMakeLists.txt).
Found Look() {
  Found out;
  std::error_code ec;
  if (std::filesystem::is_regular_file("/fonts/sans.ttf", ec)) out.file = "/fonts/sans.ttf";
  else out.problem = "No font: the page's files hold no /fonts/sans.ttf";
  return out;
}
#else

constexpr const char* kMissing =
    "No font: fontconfig finds no scalable sans-serif face; install one (on Debian: fonts-dejavu-core)";

Found Look() {
  Found out;
  if (!FcInit()) {
    out.problem = "No font: fontconfig cannot start";
    return out;
  }
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold:scalable=true"));
  // Both substitutions must come before the match: they add the configuration's rules and the
  // defaults for whatever the pattern leaves open.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcChar8* file = nullptr;
  FcBool scalable = FcFalse;
  // FcFontMatch returns the nearest face, not an exact one, so scalable is checked again on the
  // result.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
    std::error_code ec;
    // The string belongs to match, so it is copied into a path before match is destroyed.
    const std::filesystem::path path(reinterpret_cast<const char*>(file));
    if (std::filesystem::is_regular_file(path, ec)) out.file = path;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(wanted);
  if (out.file.empty()) out.problem = kMissing;
  return out;
}
#endif

}  // namespace

const Found& Sans() {
  static const Found found = Look();
  return found;
}

}  // namespace engine::SystemFont
