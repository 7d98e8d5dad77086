// lintwick-cli.exe's text on a console and redirected. The test makes a console of its own, runs
// the program with its streams on a screen buffer of that console or on a file, and reads back
// what the console shows (ReadConsoleOutputCharacterW) or the file's bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system_path.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::cli {
namespace {

using platform::Utf8;
using platform::Wide;

// A screen buffer wide enough that no line of the program wraps.
constexpr SHORT kColumns = 400;
constexpr SHORT kRows = 40;

// The book's title and author in letters beyond every console code page's reach together: "ß"
// is in 437 and 850 but not in 866, the dash in 1252 but in no OEM code page.
constexpr const char* kTitle =
    "Die gro\xC3\x9F"
    "e Reise \xE2\x80\x94 Ein Testbuch";
constexpr const char* kAuthor =
    "Zo\xC3\xAB \xC5\x81"
    "ukasiewicz";

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) ::CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

SECURITY_ATTRIBUTES Inheritable() {
  return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

Handle NewScreenBuffer() {
  SECURITY_ATTRIBUTES inheritable = Inheritable();
  Handle buffer(::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr));
  ::SetConsoleScreenBufferSize(buffer.get(), COORD{kColumns, kRows});
  return buffer;
}

Handle NewFile(const std::string& path) {
  SECURITY_ATTRIBUTES inheritable = Inheritable();
  return Handle(::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The lines the screen buffer shows, without the blanks that fill each row.
std::vector<std::string> Lines(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(buffer, &info);
  std::vector<std::string> lines;
  for (SHORT row = 0; row < info.dwCursorPosition.Y; ++row) {
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(buffer, text.data(), info.dwSize.X, COORD{0, row}, &read);
    text.resize(read);
    text.erase(text.find_last_not_of(L' ') + 1);
    lines.push_back(Utf8(text));
  }
  return lines;
}

// Runs lintwick-cli.exe with `arguments` (each quoted), its output and error on the handles given,
// and waits for it; its exit status.
DWORD RunCli(const std::vector<std::string>& arguments, HANDLE out, HANDLE err) {
  const std::wstring program =
      std::filesystem::absolute(platform::PathFromUtf8(LINTWICK_CLI)).wstring();
  std::wstring command_line = L"\"" + program + L"\"";
  for (const std::string& argument : arguments) command_line += L" \"" + Wide(argument) + L"\"";
  SECURITY_ATTRIBUTES inheritable = Inheritable();
  const Handle input(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                   0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
    ADD_FAILURE() << "lintwick-cli.exe did not start: " << ::GetLastError();
    return 0xFFFFFFFF;
  }
  ::WaitForSingleObject(process.hProcess, 60000);
  DWORD status = 0xFFFFFFFF;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return status;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A console of the test's own: under Wine it is a window on the display.
    ::FreeConsole();
    if (!::AllocConsole()) GTEST_SKIP() << "no console can be made here";
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const Handle probe = NewScreenBuffer();
    if (!::GetConsoleScreenBufferInfo(probe.get(), &info)) {
      GTEST_SKIP() << "the console has no screen buffer here (Wine makes one on a display)";
    }
    test::EpubBuilder builder(
        "OEBPS/content.opf",
        test::PackageXml(std::string("<dc:title>") + kTitle + "</dc:title><dc:creator>" + kAuthor +
                             "</dc:creator>",
                         test::Item("c", "c.xhtml")));
    builder.Add("OEBPS/c.xhtml", "<html/>");
    test::WriteFile(book_, builder.Bytes());
  }
  void TearDown() override { ::FreeConsole(); }

  test::TempFolder folder_;
  // A book whose path the console must show too.
  const std::string book_ = folder_.Path(
      "Gro\xC3\x9F"
      "e Reise.epub");
};

TEST_F(ConsoleTest, InfoOnAConsoleReadsBackAsItsText) {
  const Handle screen = NewScreenBuffer();
  ASSERT_EQ(RunCli({"info", book_}, screen.get(), screen.get()), 0u);
  const std::vector<std::string> expected = {
      "Title: Die gro\xC3\x9F"
      "e Reise \xE2\x80\x94 Ein Testbuch",
      "Author: Zo\xC3\xAB \xC5\x81"
      "ukasiewicz",
      "Project: " + folder_.Path("Gro\xC3\x9F"
                                 "e Reise.wfpx"),
      "Program: " + folder_.Path("Gro\xC3\x9F"
                                 "e Reise.exe"),
      "Source: " + folder_.Path("Gro\xC3\x9F"
                                "e ReiseSource/"),
  };
  EXPECT_EQ(Lines(screen.get()), expected);
}

TEST_F(ConsoleTest, InfoRedirectedToAFileGivesItsUtf8Bytes) {
  const std::string written = folder_.Path("info.txt");
  const Handle screen = NewScreenBuffer();
  {
    const Handle file = NewFile(written);
    ASSERT_EQ(RunCli({"info", book_}, file.get(), screen.get()), 0u);
  }
  // Lines end as text files on Windows do.
  EXPECT_EQ(test::ReadFile(written),
            "Title: Die gro\xC3\x9F"
            "e Reise \xE2\x80\x94 Ein Testbuch\r\n"
            "Author: Zo\xC3\xAB \xC5\x81"
            "ukasiewicz\r\n"
            "Project: " +
                folder_.Path("Gro\xC3\x9F"
                             "e Reise.wfpx") +
                "\r\n" + "Program: " +
                folder_.Path("Gro\xC3\x9F"
                             "e Reise.exe") +
                "\r\n" + "Source: " +
                folder_.Path("Gro\xC3\x9F"
                             "e ReiseSource/") +
                "\r\n");
  EXPECT_TRUE(Lines(screen.get()).empty());
}

// An error names the book, followed by the system's word on it: the path reads back from the
// console, and the file has the same lines as UTF-8 bytes, while the other stream goes its own way.
TEST_F(ConsoleTest, ErrorMessagesOnAConsoleAndRedirected) {
  const std::string missing = folder_.Path("\xC3\x84rger \xE2\x80\x94 fehlt.epub");
  const std::string first_line =
      "lintwick-cli: " + missing + ": Invalid ePUB file or cannot access it";
  const Handle screen = NewScreenBuffer();
  const Handle other = NewScreenBuffer();
  EXPECT_EQ(RunCli({"info", missing}, other.get(), screen.get()), 1u);
  const std::vector<std::string> lines = Lines(screen.get());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], first_line);
  EXPECT_TRUE(Lines(other.get()).empty());

  const std::string written = folder_.Path("error.txt");
  {
    const Handle file = NewFile(written);
    EXPECT_EQ(RunCli({"info", missing}, other.get(), file.get()), 1u);
  }
  EXPECT_EQ(test::ReadFile(written), first_line + "\r\n" + lines[1] + "\r\n");
  EXPECT_TRUE(Lines(other.get()).empty());
}

// The program's own stream on the console, written a byte at a time and synchronised after each:
// a character's first bytes wait for the rest instead of showing as replacement characters.
TEST_F(ConsoleTest, PiecesOfACharacterWaitForTheRest) {
  const Handle screen = NewScreenBuffer();
  ASSERT_TRUE(::SetStdHandle(STD_ERROR_HANDLE, screen.get()));
  std::streambuf& stream = platform::StandardStreamBuffer(platform::StandardStream::kError);
  for (const char c : std::string(kTitle) + "\n") {
    stream.sputc(c);
    stream.pubsync();
  }
  EXPECT_EQ(Lines(screen.get()), std::vector<std::string>{kTitle});
}

}  // namespace
}  // namespace lintwick::cli
