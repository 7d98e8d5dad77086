// The registry string reader off Windows: Wine keeps a prefix's registry in text files,
// system.reg for HKEY_LOCAL_MACHINE and user.reg for the current user, and Weftpress runs under
// Wine there. Each read parses the file anew, as the Windows reader opens the key anew.
//
// The format: a "[key\\path] time" line opens a key; "name"=value lines follow ("@" names the
// default value); names and strings carry backslash escapes; a "hex" value may go on over lines
// that end in "\".
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/icu.h"
#include "platform/posix/wine_prefix.h"
#include "platform/unicode.h"

namespace lintwick::platform {

namespace {

constexpr unsigned kLocalMachine = 3;

// Reads an escaped text up to `end` (not included), as Wine does: each byte is one character,
// "\x" takes up to four hexadecimal digits as one UTF-16 unit, "\0".."\7" up to three octal
// digits. Advances `at` past the closing `end`; nullopt when the text is not closed.
std::optional<std::u16string> ParseEscaped(std::string_view text, std::size_t& at, char end) {
  std::u16string out;
  while (at < text.size() && text[at] != end) {
    char c = text[at++];
    if (c != '\\' || at == text.size()) {
      out.push_back(static_cast<unsigned char>(c));
      continue;
    }
    c = text[at++];
    switch (c) {
      case 'a':
        out.push_back(u'\a');
        break;
      case 'b':
        out.push_back(u'\b');
        break;
      case 'e':
        out.push_back(u'\x1b');
        break;
      case 'f':
        out.push_back(u'\f');
        break;
      case 'n':
        out.push_back(u'\n');
        break;
      case 'r':
        out.push_back(u'\r');
        break;
      case 't':
        out.push_back(u'\t');
        break;
      case 'v':
        out.push_back(u'\v');
        break;
      case 'x': {
        if (at == text.size() || HexDigitValue(text[at]) < 0) {
          out.push_back(u'x');
          break;
        }
        char16_t unit = 0;
        for (int digits = 0; digits < 4 && at < text.size() && HexDigitValue(text[at]) >= 0;
             ++digits) {
          unit = static_cast<char16_t>(unit * 16 + HexDigitValue(text[at++]));
        }
        out.push_back(unit);
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          char16_t unit = static_cast<char16_t>(c - '0');
          for (int digits = 1; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7';
               ++digits) {
            unit = static_cast<char16_t>(unit * 8 + (text[at++] - '0'));
          }
          out.push_back(unit);
        } else {
          out.push_back(static_cast<unsigned char>(c));
        }
    }
  }
  if (at == text.size()) return std::nullopt;
  ++at;
  return out;
}

// Registry names compare as Windows compares them: each UTF-16 unit upper-cased by the simple
// Unicode mapping, whatever the user's locale.
std::u16string RegistryUpperCase(std::u16string text) {
  for (char16_t& unit : text) {
    if (unit >= 'a' && unit <= 'z') {
      unit = static_cast<char16_t>(unit - 'a' + 'A');
    } else if (unit >= 0x80 && (unit < 0xD800 || unit > 0xDFFF) && icu::Loaded() != nullptr) {
      unit = static_cast<char16_t>(icu::Loaded()->to_upper(unit));
    }
  }
  return text;
}

bool SameName(std::u16string_view a, std::string_view b) {
  return RegistryUpperCase(std::u16string(a)) == RegistryUpperCase(Utf8ToUtf16(b));
}

// A string value is read up to its first NUL, as the Windows reader does.
std::string UpToNul(std::u16string text) {
  if (const std::size_t nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
  return Utf16ToUtf8(text);
}

// "hex(1):" and "hex(2):" hold a string as UTF-16LE bytes, "41,00,42,00,00,00".
std::optional<std::string> ParseHexString(std::string_view bytes_text) {
  std::string bytes;
  std::size_t at = 0;
  while (at < bytes_text.size()) {
    const char c = bytes_text[at];
    if (c == ',' || c == ' ' || c == '\t') {
      ++at;
      continue;
    }
    if (at + 1 >= bytes_text.size() || HexDigitValue(c) < 0 ||
        HexDigitValue(bytes_text[at + 1]) < 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(HexDigitValue(c) * 16 + HexDigitValue(bytes_text[at + 1])));
    at += 2;
  }
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return UpToNul(text);
}

// The text of a value's data when its type is a string type (REG_SZ or REG_EXPAND_SZ, written
// as text or as bytes); nullopt for every other type and for malformed data.
std::optional<std::string> StringData(std::string_view data) {
  for (std::string_view tag : {"\"", "str:\"", "str(2):\""}) {
    if (data.starts_with(tag)) {
      std::size_t at = tag.size();
      std::optional<std::u16string> text = ParseEscaped(data, at, '"');
      if (!text) return std::nullopt;
      return UpToNul(*text);
    }
  }
  for (std::string_view tag : {"hex(1):", "hex(2):"}) {
    if (data.starts_with(tag)) return ParseHexString(data.substr(tag.size()));
  }
  return std::nullopt;
}

// The next logical line: a value line ending in "\" goes on over the next line.
bool NextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  while (!line.empty() && line.back() == '\\' && line.front() != '[') {
    std::string more;
    if (!std::getline(in, more)) break;
    if (!more.empty() && more.back() == '\r') more.pop_back();
    line.pop_back();
    const std::size_t start = more.find_first_not_of(" \t");
    line += start == std::string::npos ? std::string() : more.substr(start);
  }
  return true;
}

// The value `value_name` of `key_path` in the registry file `file`; nullopt when the file, the
// key or the value is missing or the value holds no string.
std::optional<std::string> ReadFromFile(const std::string& file, std::string_view key_path,
                                        std::string_view value_name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  bool in_key = false;
  while (NextLine(in, line)) {
    if (line.starts_with('[')) {
      std::size_t at = 1;
      const std::optional<std::u16string> name = ParseEscaped(line, at, ']');
      in_key = name && SameName(*name, key_path);
      continue;
    }
    if (!in_key) continue;
    std::size_t at = 0;
    std::optional<std::u16string> name;
    if (line.starts_with("@=")) {
      name.emplace();
      at = 1;
    } else if (line.starts_with('"')) {
      at = 1;
      name = ParseEscaped(line, at, '"');
    }
    if (!name || at >= line.size() || line[at] != '=' || !SameName(*name, value_name)) continue;
    return StringData(std::string_view(line).substr(at + 1));
  }
  return std::nullopt;
}

// Whether the prefix runs 64-bit Windows: its system.reg says "#arch=win64" before its keys.
bool IsWin64Prefix(const std::string& system_file) {
  std::ifstream in(system_file, std::ios::binary);
  std::string line;
  while (std::getline(in, line) && !line.starts_with('[')) {
    if (line.starts_with("#arch=")) return line.substr(6, 5) == "win64";
  }
  return false;
}

// The key as the 32-bit view sees it: on 64-bit Windows the software branch of the local
// machine is redirected below Wow6432Node.
std::string ThirtyTwoBitKey(std::string key) {
  constexpr std::string_view kSoftware = "Software";
  constexpr std::string_view kRedirected = "Wow6432Node";
  const std::string_view first = std::string_view(key).substr(0, key.find('\\'));
  if (!AsciiEqualIgnoreCase(first, kSoftware)) return key;
  if (key.size() > first.size()) {
    const std::string_view rest = std::string_view(key).substr(first.size() + 1);
    if (AsciiEqualIgnoreCase(rest.substr(0, rest.find('\\')), kRedirected)) return key;
  }
  return key.insert(first.size(), "\\Wow6432Node");
}

}  // namespace

std::string ReadRegistryString(unsigned root, std::string_view key_path,
                               std::string_view value_name, std::string_view default_value) {
  // The classes root, the current configuration and the users' hive have no file of their own
  // in a prefix; they read as missing keys. Any other selector is the current user.
  if (root == 0 || root == 1 || root == 4) return std::string(default_value);
  std::string key(key_path);
  while (key.starts_with('\\')) key.erase(0, 1);
  const std::string prefix = wine::PrefixFolder();
  std::string file = prefix + "/user.reg";
  if (root == kLocalMachine) {
    file = prefix + "/system.reg";
    if (IsWin64Prefix(file)) key = ThirtyTwoBitKey(key);
  }
  return ReadFromFile(file, key, value_name).value_or(std::string(default_value));
}

}  // namespace lintwick::platform
