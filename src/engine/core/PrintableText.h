#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside input made safe for a one-line message: bytes outside printable ASCII (line
// breaks, control bytes, anything not ASCII) and the backslash show as \xNN.
std::string PrintableText(std::string_view text);

}  // namespace engine
