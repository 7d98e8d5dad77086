// The batch's bar on a terminal: redrawn in place, never wider than 79 columns, taken off its
// line before a book's line is printed.
#include "cli/batch_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lintwick::cli {
namespace {

TEST(BatchProgress, IsRedrawnInPlaceAndBlanksWhatALongerDrawingLeft) {
  std::ostringstream terminal;
  {
    BatchProgress bar(terminal, 3);
    bar.Show(0, {"A.epub", "B.epub"});
    bar.Show(2, {});
    bar.Clear();
    bar.Show(3, {});
  }
  EXPECT_EQ(terminal.str(),
            "\r[..............................] 0/3 A.epub, B.epub"
            "\r[####################..........] 2/3" +
                std::string(15, ' ') + "\r" + std::string(36, ' ') +
                "\r"
                "\r[##############################] 3/3" +
                "\r" + std::string(36, ' ') + "\r");
}

TEST(BatchProgress, StaysWithinEightyColumnsAndCutsNoCharacterInTwo) {
  std::ostringstream terminal;
  BatchProgress bar(terminal, 200);
  // 39 columns of bar and count, 37 of the first name, 2 of ", ": the 79th column is "\xc3\x89",
  // one character of two bytes.
  bar.Show(7, {std::string(37, 'x'), "\xc3\x89" + std::string(10, 'y')});
  EXPECT_EQ(terminal.str(),
            "\r[#.............................] 7/200 " + std::string(37, 'x') + ", \xc3\x89");
}

}  // namespace
}  // namespace lintwick::cli
