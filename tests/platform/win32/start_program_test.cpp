// Starting a program through the shell: the program gets the document's path as one argument,
// blanks and all. The program started is record_command_line, which writes down its arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/file_system_path.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace lintwick::platform {
namespace {

// What record_command_line wrote for `document`, waiting for it a while.
std::string WaitForRecord(const std::string& document) {
  const std::filesystem::path record = PathFromUtf8(document + ".seen");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return test::ReadFile(Utf8FromPath(record));
}

class StartProgramTest : public ::testing::Test {
 protected:
  StartProgramTest() {
    std::filesystem::create_directories(PathFromUtf8(folder_.Path("Weftpress 4")));
    std::filesystem::copy_file(PathFromUtf8(LINTWICK_RECORD_COMMAND_LINE), PathFromUtf8(program_));
  }

  test::TempFolder folder_;
  const std::string program_ = folder_.Path("Weftpress 4/wfp.exe");
};

TEST_F(StartProgramTest, TheQuotedProjectPathIsOneArgument) {
  const std::string document = folder_.Path("My Books/Alice & Co \xC3\xA9t\xC3\xA9.wfpx");
  test::WriteFile(document, "project");
  StartProgram(program_, document);
  EXPECT_EQ(WaitForRecord(document), "1\n" + document + "\n");
}

TEST_F(StartProgramTest, FileExistsAtWeftpressPathOnlyForFiles) {
  EXPECT_TRUE(FileExistsAtWeftpressPath(program_));
  EXPECT_FALSE(FileExistsAtWeftpressPath(folder_.Path("Weftpress 4")));
  EXPECT_FALSE(FileExistsAtWeftpressPath(folder_.Path("Weftpress 4/missing.exe")));
}

}  // namespace
}  // namespace lintwick::platform
