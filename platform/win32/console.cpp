// Text for a console goes through WriteConsoleW: bytes written to a console are read in its
// output code page (437, 850, 1252, ...), which spells neither UTF-8 nor most of Unicode.
// Redirected, the streams keep the C++ library's own buffers and their UTF-8 bytes.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "platform/platform.h"
#include "platform/unicode.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, std::end(buffer_)); }
  ~ConsoleBuffer() override { WriteOut(); }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override {
    if (!WriteOut()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  // Hands every whole character over; the start of one cut short waits for its other bytes.
  bool WriteOut() {
    const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    const std::size_t complete = CompleteUtf8Length(held);
    const bool written = WriteAll(Wide(held.substr(0, complete)));
    const std::size_t rest = held.size() - complete;
    std::memmove(buffer_, held.data() + complete, rest);
    setp(buffer_, std::end(buffer_));
    pbump(static_cast<int>(rest));
    return written;
  }

  bool WriteAll(std::wstring_view text) {
    while (!text.empty()) {
      // The console takes a bounded amount at a time; a surrogate pair stays in one piece.
      std::size_t piece = std::min<std::size_t>(text.size(), 8192);
      if (piece < text.size() && IS_HIGH_SURROGATE(text[piece - 1])) --piece;
      DWORD done = 0;
      if (!::WriteConsoleW(console_, text.data(), static_cast<DWORD>(piece), &done, nullptr) ||
          done == 0) {
        return false;
      }
      text.remove_prefix(done);
    }
    return true;
  }

  HANDLE console_;
  char buffer_[4096];
};

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool StandardErrorIsTerminal() {
  return IsConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

std::streambuf& StandardStreamBuffer(StandardStream stream) {
  const bool output = stream == StandardStream::kOutput;
  const HANDLE handle = ::GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (output) {
    if (!IsConsole(handle)) return *std::cout.rdbuf();
    static ConsoleBuffer out(handle);
    return out;
  }
  if (!IsConsole(handle)) return *std::cerr.rdbuf();
  static ConsoleBuffer err(handle);
  return err;
}

}  // namespace lintwick::platform
