// The books a command line names: files as they are, and with --recursive every *.epub below a
// folder, in the order of their names.
#pragma once

#include <string>
#include <vector>

namespace lintwick::cli {

// Full paths. Throws UsageError for a folder without `recursive`, or one that holds no book.
std::vector<std::string> ListBooks(const std::vector<std::string>& given, bool recursive);

// Whether `given` names a folder.
bool IsFolder(const std::string& given);

}  // namespace lintwick::cli
