// Text through the system's ANSI code page. Best fit is off: a character the code page lacks
// becomes "?" instead of a look-alike ("ā" must not turn into "a", so that a name that cannot be
// spelled is seen as such).
#include <windows.h>

#include "platform/platform.h"
#include "platform/unicode.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

// One default character per character the code page lacks: per code point, a character beyond
// the Basic Multilingual Plane included, and per byte of malformed UTF-8, as on every system.
// WideCharToMultiByte would give one per UTF-16 unit, so each character is converted on its own.
std::string Utf8ToAnsi(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  std::string bytes;
  bytes.reserve(units.size());
  constexpr char kDefaultCharacter = '?';
  for (std::size_t i = 0; i < units.size();) {
    const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                      units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    const int length = pair ? 2 : 1;
    const auto* character = reinterpret_cast<const wchar_t*>(units.data() + i);
    char encoded[8];
    BOOL used_default = FALSE;
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, character, length, encoded,
                                           sizeof encoded, &kDefaultCharacter, &used_default);
    if (size <= 0 || used_default) {
      bytes += kDefaultCharacter;
    } else {
      bytes.append(encoded, static_cast<std::size_t>(size));
    }
    i += static_cast<std::size_t>(length);
  }
  return bytes;
}

std::string AnsiToUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
  return Utf8(wide);
}

}  // namespace lintwick::platform
