// A re-conversion whose commit could not replace one of the earlier files: it is refused before
// anything is written, whichever of the commit's renames it would have been.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cli/cli.h"
#include "commit/place_hold.h"
#include "platform/platform.h"
#include "tests/cli/run_cli.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/three_page_book.h"

namespace lintwick::cli {
namespace {

namespace fs = std::filesystem;

test::Outcome Convert(const std::string& book) {
  return test::RunCommand({"convert", book, "--quiet"});
}

// How a file is kept from being replaced, and what the system then says.
enum class Hold { kHeldByAnotherProgram, kReadOnly, kImmutable };

// The system's words for a file held by another program, and for a read-only one.
#ifdef _WIN32
constexpr int kAccessDenied = 5;  // ERROR_ACCESS_DENIED
#else
constexpr int kAccessDenied = EACCES;
#endif

TEST(ReplacementRefusals, AFileThatCannotBeReplacedIsFoundBeforeAnythingIsWritten) {
  const struct {
    const char* file;
    Hold hold;
  } cases[] = {
      {"BookSource/Text/a.xhtml", Hold::kHeldByAnotherProgram},
      {"BookSource/Text/m.xhtml", Hold::kReadOnly},
      {"BookSource/z.xhtml", Hold::kImmutable},
      {"Book.wfpx", Hold::kHeldByAnotherProgram},
      {"BookSource/z.xhtml", Hold::kReadOnly},
  };
  for (const auto& c : cases) {
    test::TempFolder folder;
    const std::string book = folder.Path("Book.epub");
    test::WriteThreePageBook(book, "first");
    ASSERT_EQ(Convert(book).status, kExitDone);
    test::WriteThreePageBook(book, "second");
    const std::string held = folder.Path(c.file);
    std::unique_ptr<platform::HeldFile> holder;
    std::string system_text;
    switch (c.hold) {
      case Hold::kHeldByAnotherProgram:
        holder = platform::HeldFile::Open(held);
        system_text = platform::SystemErrorText(test::kSharingViolation);
        break;
      case Hold::kReadOnly:
#ifndef _WIN32
        if (geteuid() == 0) continue;  // the mode does not hold back the superuser
#endif
        fs::permissions(held, fs::perms::all, fs::perm_options::remove);
        fs::permissions(held, fs::perms::owner_read, fs::perm_options::add);
        system_text = platform::SystemErrorText(kAccessDenied);
        break;
      case Hold::kImmutable:
#ifdef _WIN32
        continue;
#else
        // Only the superuser may mark a file immutable, on file systems that have the mark.
        if (std::system(("chattr +i '" + held + "' 2>/dev/null").c_str()) != 0) continue;
        system_text = "Operation not permitted";
        break;
#endif
    }
    const auto before = test::Snapshot(folder.path());
    const test::Outcome outcome = Convert(book);
    EXPECT_EQ(outcome.status, kExitFailure) << c.file;
    EXPECT_EQ(outcome.err, "lintwick-cli: " + book + ": Cannot create file \"" + held + "\". " +
                               system_text + "\n");
    EXPECT_EQ(test::Snapshot(folder.path()), before) << c.file;
    holder.reset();
#ifndef _WIN32
    if (c.hold == Hold::kImmutable) std::system(("chattr -i '" + held + "'").c_str());
#endif
    fs::permissions(held, fs::perms::owner_write, fs::perm_options::add);
  }
}

TEST(ReplacementRefusals, ASecondConversionIntoTheSamePlaceIsRefusedWithNothingWritten) {
  test::TempFolder folder;
  const std::string book = folder.Path("Book.epub");
  test::WriteThreePageBook(book, "first");
  ASSERT_EQ(Convert(book).status, kExitDone);
  test::WriteThreePageBook(book, "second");
  // Another conversion holds the project while it runs.
  const commit::PlaceHold other("Other.epub", folder.Path("OtherSource"), folder.Path("Book.wfpx"));
  const auto before = test::Snapshot(folder.path());
  const test::Outcome outcome = Convert(book);
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_EQ(outcome.err, "lintwick-cli: " + book + ": Another conversion is writing to \"" +
                             folder.Path("Book.wfpx") + "\". Try again when it has finished\n");
  EXPECT_EQ(test::Snapshot(folder.path()), before);
}

}  // namespace
}  // namespace lintwick::cli
