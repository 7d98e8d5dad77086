#include "cli/batch_plan.h"

#include <map>

#include "cli/messages.h"
#include "epub/proposed_paths.h"
#include "platform/platform.h"

namespace lintwick::cli {

namespace {

// The form in which two names of one place compare equal.
std::string PlaceKey(const std::string& path) {
  const std::string key = platform::CollapsedPath(path);
  return platform::kNativePathStyle == platform::PathStyle::kWindows ? platform::LowerCase(key)
                                                                     : key;
}

PlannedBook Plan(const std::string& book, const std::string& into) {
  if (into.empty()) {
    const epub::ProposedPaths proposed = epub::ProposePaths(book);
    return {book, proposed.project_path, proposed.program_path, proposed.source_folder};
  }
  // Named from the book's file name alone, as if the book lay in `into`.
  const std::string name = book.substr(platform::FolderPart(book).size());
  const std::string folder = platform::WithTrailingSeparator(into);
  const epub::ProposedPaths proposed = epub::ProposePaths(name);
  const std::string project = folder + proposed.project_path;
  return {book, project, folder + proposed.program_path, epub::SourceFolderFor(project, folder)};
}

}  // namespace

std::vector<PlannedBook> PlanBooks(const std::vector<std::string>& books, const std::string& into) {
  std::vector<PlannedBook> plans;
  plans.reserve(books.size());
  // Each place's key, with the book that takes it.
  std::map<std::string, std::size_t> places;
  for (const std::string& book : books) {
    plans.push_back(Plan(book, into));
    const PlannedBook& plan = plans.back();
    for (const std::string* place : {&plan.project, &plan.source}) {
      const auto [found, added] = places.emplace(PlaceKey(*place), plans.size() - 1);
      if (!added) {
        throw PlacesClash(messages::PlacesClash(plans[found->second].book, book,
                                                platform::WithoutTrailingSeparator(*place)));
      }
    }
  }
  return plans;
}

}  // namespace lintwick::cli
