// A conversion of an opened book, as every front end runs it: the title check, the template, the
// extraction of the book, the project; or only its plan, with every check it makes before
// writing.
#pragma once

#include <functional>
#include <string>

#include "epub/book.h"
#include "epub/extraction/manifest_plan.h"
#include "epub/extraction/progress.h"
#include "project/build_project.h"

namespace lintwick::project {

// Where a conversion shows itself while it runs.
struct ConversionDisplay {
  // Extraction progress.
  epub::ProgressIndicator& progress;
  // Called once the title has passed its check, before the template is read: a window shows its
  // progress bar and paints it.
  std::function<void()> starting = {};
  // Told once what the conversion did with what an interrupted one left in its places.
  std::function<void(const std::string&)> notice = {};
};

// Converts the opened `book` with the conversion's parameters. Throws TemplateFailure for a
// template that cannot serve, std::runtime_error with the message to show for every other
// failure, the empty title first. All that can be known in advance (the paths Weftpress must reach,
// the template, the project file, the source folder, every manifest item) is checked before
// anything reaches the disk, and a failure after that leaves the source folder and the project as
// they were. Another conversion into the same project or source folder is refused while this one
// runs; one that was interrupted there is finished or taken back first. The book's files are
// written on at most `writing_threads` threads (0: as many as the machine has cores).
void ConvertBook(const epub::Book& book, const ProjectInputs& inputs, BuilderServices& services,
                 const ConversionDisplay& display, unsigned writing_threads = 0);

// What a conversion would do to its places, found without writing anything.
struct ConversionPlan {
  std::string project;
  bool project_exists = false;  // and would be replaced
  std::string source_folder;
  epub::SourceFolderPlan source;
  // What the conversion would first do with what an interrupted one left in its places; "" when
  // nothing was left.
  std::string notice;
};

// Makes every check that ConvertBook makes before it writes, in its order and with its
// failures, and tells what it would create and replace. Writes nothing and takes no lock: a
// conversion started afterwards may still meet another one's hold, or a disk that is full.
ConversionPlan PlanConversion(const epub::Book& book, const ProjectInputs& inputs,
                              BuilderServices& services);

}  // namespace lintwick::project
