// lintwick-cli convert of many books: each all or nothing on its own, several at once, a line
// for each as it ends and a summary.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "project/build_project.h"

namespace lintwick::cli {

struct BatchRequest {
  std::vector<std::string> books;  // full paths
  std::string into;                // a full path, or "" for the proposed places
  unsigned jobs = 1;               // books converted at once
  bool fail_fast = false;          // no book started after a failure
  bool json = false;               // an object a line instead of words
  bool quiet = false;              // no line for a book converted, no summary
  bool dry_run = false;            // each book's conversion planned and told, nothing written
  std::string template_path;       // a full path, or "" for the built-in template
  project::TocTitles toc_titles = project::TocTitles::kFileNames;
};

// Converts the books, or plans their conversions, and tells how each ended on `out`; the bar goes
// to `err` when `show_progress`. kExitDone when all were converted, kExitFailure when any was not,
// kExitUsage when two books would share a place (then nothing is written); after an interruption,
// the status that tells it.
int RunBatch(const BatchRequest& request, std::ostream& out, std::ostream& err, bool show_progress);

}  // namespace lintwick::cli
