// UTF-8, the core's text, to and from UTF-16, the text of every Win32 call.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::platform {

// Malformed UTF-8 becomes U+FFFD.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

}  // namespace lintwick::platform
