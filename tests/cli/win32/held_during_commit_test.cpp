// A re-conversion whose commit meets a page of the source folder that another program holds
// open without sharing its deletion, as a virus scanner holds a file it scans. The hold begins
// when the extraction reports its last page (after every check, before the commit), or just
// before the conversion.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "epub/extraction/progress.h"
#include "epub/open_epub.h"
#include "platform/platform.h"
#include "project/builtin_template.h"
#include "project/convert_book.h"
#include "tests/support/fake_guids.h"
#include "tests/support/file_holder.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_folder.h"
#include "tests/support/three_page_book.h"

namespace lintwick::project {
namespace {

using std::chrono::milliseconds;

// The extraction's progress, which takes the hold on `held` at the last page.
class HoldAtTheLastPage : public epub::ProgressIndicator {
 public:
  HoldAtTheLastPage(std::string held, milliseconds hold) : held_(std::move(held)), hold_(hold) {}
  void SetMaximum(int maximum) override { maximum_ = maximum; }
  void SetPosition(int position) override {
    if (position == maximum_ && !holder_) {
      holder_ = std::make_unique<test::FileHolder>(held_, FILE_SHARE_READ, hold_);
    }
  }
  test::FileHolder* holder() { return holder_.get(); }

 private:
  std::string held_;
  milliseconds hold_;
  int maximum_ = -1;
  std::unique_ptr<test::FileHolder> holder_;
};

// Converts the book as lintwick-cli does, with its proposed paths.
void Convert(const std::string& book_path, epub::ProgressIndicator& progress) {
  epub::Book book;
  const epub::OpenEpubResult proposed = epub::OpenEpub(book, book_path);
  ProjectInputs inputs;
  inputs.title = proposed.title.value_or("");
  inputs.project_path = proposed.project_path;
  inputs.program_path = proposed.program_path;
  inputs.source_folder = proposed.source_folder;
  const test::FixedClock clock;
  test::FixedGuids guids;
  BuilderServices services{clock, guids, BuiltinTemplate(), "", platform::WeftpressPath};
  ConvertBook(book, inputs, services, {progress});
}

class HeldDuringCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteThreePageBook(book_, "first");
    epub::NoProgress quiet;
    ASSERT_NO_THROW(Convert(book_, quiet));
    test::WriteThreePageBook(book_, "second");
  }

  test::TempFolder folder_;
  const std::string book_ = folder_.Path("Book.epub");
  const std::string held_ = folder_.Path("BookSource/Text/m.xhtml");
};

TEST_F(HeldDuringCommitTest, HeldForAMomentTheConversionWaitsAndSucceeds) {
  HoldAtTheLastPage progress(held_, milliseconds(300));
  EXPECT_NO_THROW(Convert(book_, progress));
  ASSERT_NE(progress.holder(), nullptr) << "the extraction never reported its last page";
  for (const char* page :
       {"BookSource/Text/a.xhtml", "BookSource/Text/m.xhtml", "BookSource/z.xhtml"}) {
    EXPECT_EQ(test::ReadFile(folder_.Path(page)).substr(0, 7), "second ") << page;
  }
}

// A scanner that opened the page just before the conversion: the check that finds what cannot
// be replaced waits for it as the commit would.
TEST_F(HeldDuringCommitTest, HeldForAMomentWhenTheConversionChecksItWaitsAndSucceeds) {
  test::FileHolder holder(held_, FILE_SHARE_READ, milliseconds(300));
  epub::NoProgress quiet;
  EXPECT_NO_THROW(Convert(book_, quiet));
  EXPECT_EQ(test::ReadFile(held_).substr(0, 7), "second ");
}

TEST_F(HeldDuringCommitTest, HeldLongerTheConversionFailsAndLeavesEverythingAsItWas) {
  const auto before = test::Snapshot(folder_.path());
  HoldAtTheLastPage progress(held_, milliseconds(10000));
  try {
    Convert(book_, progress);
    ADD_FAILURE() << "the conversion replaced a held page";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + held_ + "\". " + platform::SystemErrorText(32));
  }
  ASSERT_NE(progress.holder(), nullptr) << "the extraction never reported its last page";
  EXPECT_FALSE(progress.holder()->Release()) << "the hold ended before the failure";
  EXPECT_EQ(test::Snapshot(folder_.path()), before);
}

}  // namespace
}  // namespace lintwick::project
