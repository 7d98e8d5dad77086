/*
 * Judges one path part by a fixed order of tests and reports the first fault met: characters, then
 * the ending, then device names, then length. The helpers fold only ASCII letters, so the verdict
 * does not depend on the locale, and bytes above 0x7F pass through them unchanged.
 */
#include "platform/windows_names.h"

#include <cstddef>
#include <utility>

#include "platform/unicode.h"

namespace lintwick::platform {

namespace {

constexpr std::size_t kLongestName = 255;
constexpr std::string_view kForbiddenCharacters = "<>:\"|?*";

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// The device names, which Windows takes for the device whatever extension follows; COM and LPT
// also with the superscript digits ¹ ² ³.
bool IsDeviceName(std::string_view base) {
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (EqualsIgnoringAsciiCase(base, device)) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view prefix = base.substr(0, 3);
  if (!EqualsIgnoringAsciiCase(prefix, "COM") && !EqualsIgnoringAsciiCase(prefix, "LPT")) {
    return false;
  }
  const std::string_view number = base.substr(3);
  if (number.size() == 1) return number[0] >= '0' && number[0] <= '9';
  return number == "\u00b9" || number == "\u00b2" || number == "\u00b3";
}

}  // namespace

WindowsNameCheck CheckWindowsName(std::string_view name) {
  if (name == "." || name == "..") return {};
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte from 0x80 up is negative, and without the cast "é" would
    // count as a control character.
    if (static_cast<unsigned char>(c) < 0x20 ||
        kForbiddenCharacters.find(c) != std::string_view::npos) {
      return {WindowsNameFault::kForbiddenCharacter, std::string(1, c)};
    }
  }
  if (!name.empty() && name.back() == '.') return {WindowsNameFault::kEndsInDot, ""};
  if (!name.empty() && name.back() == ' ') return {WindowsNameFault::kEndsInSpace, ""};
  // "aux.xhtml" and "aux .xhtml" are the device as much as "aux" is.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (IsDeviceName(base)) {
    // For "aux .xhtml" the base is "aux" by now and the detail becomes "AUX".
    std::string device(base);
    for (char& c : device) c = AsciiUpper(c);
    return {WindowsNameFault::kDeviceName, std::move(device)};
  }
  // No character takes more UTF-16 units than UTF-8 bytes, so 255 bytes or fewer need no
  // conversion; 200 times "é" is 400 bytes but 200 units and passes.
  if (name.size() > kLongestName && Utf8ToUtf16(name).size() > kLongestName) {
    return {WindowsNameFault::kTooLong, ""};
  }
  return {};
}

}  // namespace lintwick::platform
