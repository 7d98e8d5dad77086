// What the stand-in Weftpress finds when it opens a project: every path the project names, looked
// up through the Win32 calls a Windows program uses, so that a path Lintwick wrote in a form
// Windows cannot follow shows up as missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintwick::standin {

// The report's lines in the order they were added, and the checks that failed.
class Report {
 public:
  // Line breaks inside `value` become blanks: one line stays one entry.
  void Add(std::string_view key, std::string_view value);
  void Fail(std::string_view what);
  bool Passed() const { return failures_.empty(); }
  // Every line, then "result: all paths exist" or "result: FAILED (<failures>)"; UTF-8, LF line
  // ends.
  std::string Text() const;

 private:
  std::string lines_;
  std::vector<std::string> failures_;
};

// A toc page as a path below the source folder. The page is an href as the book's package writes
// it, and a browser would open it as a URL: the fragment dropped, percent-escapes decoded (as
// UTF-8), then "/" turned into "\".
std::string PagePath(std::string_view page);

// Loads the project at `project` (UTF-8) with Lintwick's own codec and adds what its settings,
// fields and table of contents name to the report, each path marked as it is found.
void CheckProject(const std::string& project, Report& report);

}  // namespace lintwick::standin
