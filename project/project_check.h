// What is wrong with a project, found by reading it and looking up every path it records the way
// Weftpress looks them up. Nothing is written.
#pragma once

#include <string>
#include <vector>

namespace lintwick::project {

// One thing wrong: what it concerns (an entry of the archive, such as "toc.xml", or a path the
// project records, by its name in settings.xml or fields.xml) and what is wrong with it, in words.
struct Finding {
  std::string subject;
  std::string problem;

  friend bool operator==(const Finding&, const Finding&) = default;
};

// Checks the project archive at `project`, a path of this system:
// - the archive: readable, every entry's data matching its CRC-32; settings.xml, fields.xml,
//   toc.xml and files.xml present and readable, settings.xml with its mainsettings and
//   fields.xml with its section of fields;
// - every path settings.xml records (Homepage, SourceFolder, ProjectPath, ProjectFullPath,
//   RelativeHomepage, RelativeProject) and the program path of fields.xml (whose folder must
//   exist; Weftpress makes the program), each where Weftpress finds it
//   (platform::KindAtWeftpressPath); ProjectFullPath naming this very project;
// - the home page and every page the table of contents names, in the source folder.
// Empty when nothing is wrong. The findings follow the archive's and the paths' order.
std::vector<Finding> CheckProject(const std::string& project);

}  // namespace lintwick::project
