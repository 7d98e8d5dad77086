#include "epub/proposed_paths.h"

#include "platform/unicode.h"

namespace lintwick::epub {

namespace {

// Replaces every occurrence of an ASCII pattern, letter case ignored.
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view pattern,
                                 std::string_view replacement) {
  std::string result;
  std::size_t i = 0;
  while (i < text.size()) {
    bool match = i + pattern.size() <= text.size();
    for (std::size_t k = 0; match && k < pattern.size(); ++k) {
      match = platform::AsciiLower(text[i + k]) == platform::AsciiLower(pattern[k]);
    }
    if (match) {
      result += replacement;
      i += pattern.size();
    } else {
      result += text[i++];
    }
  }
  return result;
}

}  // namespace

ProposedPaths ProposePaths(const std::string& file_name, platform::PathStyle style) {
  ProposedPaths paths;
  paths.project_path = ReplaceAllIgnoreCase(file_name, ".epub", ".wfpx");
  paths.program_path = ReplaceAllIgnoreCase(file_name, ".epub", ".exe");
  paths.source_folder =
      SourceFolderFor(paths.project_path, platform::FolderPart(file_name, style), style);
  return paths;
}

std::string ProgramPathFor(std::string_view project_path) {
  return ReplaceAllIgnoreCase(project_path, ".wfpx", ".exe");
}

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
