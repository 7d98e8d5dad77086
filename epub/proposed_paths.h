// The paths a book's project is proposed at, and the ones derived again when the user picks
// another project path. Every extension is matched without regard to ASCII letter case and
// replaced wherever it occurs, folders included.
#pragma once

#include <string>
#include <string_view>

#include "platform/paths.h"

namespace lintwick::epub {

struct ProposedPaths {
  std::string project_path;
  std::string program_path;
  std::string source_folder;
};

// The project, program and source-folder paths proposed for the chosen book `file_name`: every
// ".epub" replaced by ".wfpx" and by ".exe", and a source folder beside the book.
ProposedPaths ProposePaths(const std::string& file_name,
                           platform::PathStyle style = platform::kNativePathStyle);

// The program path derived from a project path: every ".wfpx" replaced by ".exe".
std::string ProgramPathFor(std::string_view project_path);

// The source folder named after the project, in `folder`: the project's name without its
// extension, then "Source" and a separator.
std::string SourceFolderFor(const std::string& project_path, std::string_view folder,
                            platform::PathStyle style = platform::kNativePathStyle);

// The same, in the project's own folder.
std::string SourceFolderFor(const std::string& project_path,
                            platform::PathStyle style = platform::kNativePathStyle);

}  // namespace lintwick::epub
