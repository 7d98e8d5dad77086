// The books or projects a command line names: files as they are, and with --recursive every
// *.epub (or *.wfpx) below a folder, in the order of their names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintwick::cli {

// What is listed below a folder, and what the command line is told when a folder is named wrongly.
struct Listed {
  std::string_view extension;  // ".epub"
  std::string (*needs_recursive)(std::string_view folder);
  std::string (*none_below)(std::string_view folder);
};
extern const Listed kBooks;
extern const Listed kProjects;

// Full paths. Throws UsageError for a folder without `recursive`, or one that holds none.
std::vector<std::string> ListFiles(const std::vector<std::string>& given, bool recursive,
                                   const Listed& listed);

// Whether `given` names a folder.
bool IsFolder(const std::string& given);

}  // namespace lintwick::cli
