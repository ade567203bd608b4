#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tellaby {

// The built-in method library: the version line and the 29 methods, exactly as
// they are written to a new methods file.
extern const std::array<std::string_view, 30> BuiltinMethodLines;

// The whole file: every line followed by CR LF, and nothing else.
std::string builtinMethodsText();

} // namespace tellaby
