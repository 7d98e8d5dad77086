/*
 * Derives the paths of a conversion from one another by replacing extensions in the text of the
 * path. ProposePaths starts from the book and feeds its own project path into SourceFolderFor; the
 * other functions start from a project path.
 */
#include "epub/proposed_paths.h"

#include "platform/text_helpers.h"

namespace lintwick::epub {

namespace {

// `text` with every `pattern` replaced, letter case ignored: a book named "Alice.EPUB" is
// proposed "Alice.wfpx".
std::string ReplacedIgnoringCase(std::string_view text, std::string_view pattern,
                                 std::string_view replacement) {
  std::string result(text);
  platform::ReplaceAll(result, pattern, replacement, platform::LetterCase::kIgnoreAscii);
  return result;
}

}  // namespace

ProposedPaths ProposePaths(const std::string& file_name, platform::PathStyle style) {
  ProposedPaths paths;
  paths.project_path = ReplacedIgnoringCase(file_name, ".epub", ".wfpx");
  paths.program_path = ReplacedIgnoringCase(file_name, ".epub", ".exe");
  // The folder's name comes from the project path but its place from the book, so the project path
  // has to be set first.
  paths.source_folder =
      SourceFolderFor(paths.project_path, platform::FolderPart(file_name, style), style);
  return paths;
}

std::string ProgramPathFor(std::string_view project_path) {
  return ReplacedIgnoringCase(project_path, ".wfpx", ".exe");
}

// With "/" as separator, project "/b/Alice.wfpx" and folder "/b" give "/b/AliceSource/".
std::string SourceFolderFor(const std::string& project_path, std::string_view folder,
                            platform::PathStyle style) {
  return platform::WithTrailingSeparator(folder, style) +
         platform::FileNameWithoutExtension(project_path, style) + "Source" +
         platform::Separator(style);
}

std::string SourceFolderFor(const std::string& project_path, platform::PathStyle style) {
  return SourceFolderFor(project_path, platform::FolderPart(project_path, style), style);
}

}  // namespace lintwick::epub
