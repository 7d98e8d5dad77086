/*
 * Writes text as a quoted JSON string; bytes from 0x20 up, except the quote and backslash, pass
 * unchanged.
 */
#include "cli/json.h"

#include <cstdio>

namespace lintwick::cli {

std::string JsonString(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        result += "\\\"";
        break;
      case '\\':
        result += "\\\\";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\t':
        result += "\\t";
        break;
      default:
        // Where char is signed, a byte such as 0xC3 is negative and would pass this test without
        // the cast.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          result += escaped;
        } else {
          result += c;
        }
    }
  }
  return result + "\"";
}

}  // namespace lintwick::cli
