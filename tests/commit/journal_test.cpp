/*
 * Pins down the exact bytes of a commit's journal and the names of the files that go with it. One
 * sample journal is turned into bytes, read back, cut short at each length and extended with a
 * recovery's decision. The names are checked in both directions: built from a target and a token,
 * then read back to the number of the process that wrote them. The tests work on strings alone and
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "commit/journal.h"
#include "commit/temporary_names.h"
#include "tests/support/temp_folder.h"

namespace lintwick::commit {
namespace {

using namespace std::string_literals;

Journal SmallJournal() {
  return {"/books/Alice.epub",
          "42-7",
          {"/books/AliceSource", "/books/Alice.wfpx"},
          {{Change::Kind::kNewFolder, "/books/AliceSource/Text"},
           {Change::Kind::kReplacedFile, "/books/AliceSource/Styles/style.css"},
           {Change::Kind::kNewFile, "/books/AliceSource/Styles/print.css"},
           {Change::Kind::kReplacedFile, "/books/Alice.wfpx"}}};
}

TEST(Journal, BytesShareEachTargetsLeadingPartWithTheOneBefore) {
  // Each number counts the leading bytes kept from the target before: "/books/AliceSource/" gives
  // 19, "Styles/" after it makes 26, and the project shares only "/books/Alice", 12. The first
  // target has none before it, hence 0. The s suffix keeps the embedded nulls, and splitting the
  // literals stops "\0" before "42-7" from being read as an octal escape.
  EXPECT_EQ(JournalBytes(SmallJournal()),
            "lintwick journal 1\n"
            "/books/Alice.epub\0"
            "42-7\0"
            "2\0/books/AliceSource\0/books/Alice.wfpx\0"
            "4\0"
            "D0\0/books/AliceSource/Text\0"
            "R19\0Styles/style.css\0"
            "N26\0print.css\0"
            "R12\0.wfpx\0"
            "end\0"s);
}

TEST(Journal, ReadsBackWhatItWroteAndRefusesEveryCutShortCopy) {
  const Journal journal = SmallJournal();
  const std::string bytes = JournalBytes(journal);
  const std::optional<Journal> read = ParseJournal(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->subject, "/books/Alice.epub");
  EXPECT_EQ(read->token, "42-7");
  EXPECT_EQ(read->places, (std::vector<std::string>{"/books/AliceSource", "/books/Alice.wfpx"}));
  ASSERT_EQ(read->changes.size(), 4u);
  EXPECT_EQ(read->changes[1].kind, Change::Kind::kReplacedFile);
  EXPECT_EQ(read->changes[2].target, "/books/AliceSource/Styles/print.css");
  EXPECT_EQ(read->changes[3].target, "/books/Alice.wfpx");
  // A writer stopped at any byte leaves a journal that is not taken for one.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // The longest copy tried lacks only the null after "end", so the mark counts only with its
    // terminator.
    EXPECT_FALSE(ParseJournal(bytes.substr(0, length)).has_value()) << length;
  }
}

// A recovery's decision follows the end mark; one cut short while it was appended reads as none,
// since nothing was changed before it was whole on the disk.
TEST(Journal, ADecisionAfterTheEndMarkIsReadOnlyWhenWhole) {
  const std::string bytes = JournalBytes(SmallJournal());
  // A decision counts once its closing null is there, and the first whole one stands: "take back"
  // after "finish" changes nothing.
  const struct {
    std::string appended;
    std::optional<Decision> decision;
  } cases[] = {
      {"", std::nullopt},
      {"take back\0"s, Decision::kTakeBack},
      {"finish\0"s, Decision::kFinish},
      {"take ba", std::nullopt},
      {"x", std::nullopt},
      {"finish\0take back\0"s, Decision::kFinish},
  };
  for (const auto& c : cases) {
    const std::optional<Journal> read = ParseJournal(bytes + c.appended);
    ASSERT_TRUE(read.has_value()) << c.appended;
    EXPECT_EQ(read->decision, c.decision) << c.appended;
    EXPECT_EQ(read->changes.size(), 4u);
  }
}

TEST(TemporaryNames, OnePatternTellsTheWritingProcess) {
  EXPECT_EQ(TemporaryName("/a/ch1.xhtml", "42-7"), "/a/ch1.xhtml.lwtmp-42-7");
  EXPECT_EQ(AsideName("/a/ch1.xhtml", "42-7"), "/a/ch1.xhtml.lwtmp-42-7-old");
  // The trailing separator is dropped, which puts the journal beside the folder and not inside it.
  EXPECT_EQ(JournalName(test::Native("/a/AliceSource/")), test::Native("/a/AliceSource.lwjournal"));
  EXPECT_EQ(LockName(test::Native("/a/Alice.wfpx")), test::Native("/a/Alice.wfpx.lwlock"));
  // A writer is read only from a non-empty name, the marker, two numbers and at most "-old"; near
  // misses must give none, or a user's own file could pass for a temporary.
  const struct {
    const char* name;
    std::optional<std::uint64_t> writer;
  } cases[] = {
      {"ch1.xhtml.lwtmp-42-7", 42},
      {"ch1.xhtml.lwtmp-42-7-old", 42},
      {"AliceSource.lwtmp-1234-170000000001", 1234},
      {"ch1.xhtml.lwtmp-42", std::nullopt},
      {"ch1.xhtml.lwtmp-42-", std::nullopt},
      {"ch1.xhtml.lwtmp-x-7", std::nullopt},
      {"ch1.xhtml.lwtmp-42-7-new", std::nullopt},
      {".lwtmp-42-7", std::nullopt},
      {"notes.lwtmp-draft", std::nullopt},
      {"ch1.xhtml", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TemporaryWriter(c.name), c.writer) << c.name;
}

}  // namespace
}  // namespace lintwick::commit
