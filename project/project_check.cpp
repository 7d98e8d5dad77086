/*
 * Reads a project archive and gathers everything wrong with it into one list of findings, going on
 * after a problem wherever the rest can still be judged. Entries first reads the whole archive and
 * keeps the four required documents; CheckProject then parses them in turn, and only afterwards
 * are the recorded paths looked up, since the page check needs both the source folder from
 * settings.xml and the pages from toc.xml. Entries and Checker append to the same vector, so the
 * order of the steps is the order of the findings. Failures of the readers are caught and become
 * findings.
 */
#include "project/project_check.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "archive/QFichMagZip.h"
#include "platform/file_system_path.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/unicode.h"
#include "project/messages.h"
#include "project/path_rules.h"
#include "xml/field_document.h"
#include "xml/tree_document.h"
#include "xml/xml_limits.h"

namespace lintwick::project {

namespace {

using platform::WeftpressPathKind;

// The order matters: CheckProject asks for these entries by index, 0 for settings.xml to 3 for
// files.xml, and required_ and damaged_ are laid out alike.
constexpr const char* kRequiredEntries[] = {"settings.xml", "fields.xml", "toc.xml", "files.xml"};

// The archive's entries, each read once and checked against its CRC-32; the required ones are
// kept for reading, the damaged ones named.
class Entries {
 public:
  Entries(const archive::TZipFile& archive, std::vector<Finding>& findings) {
    for (std::int32_t i = 0; i < archive.Count(); ++i) {
      // Entry names are compared as the project store compares them: letter case ignored.
      const std::string& name = archive.GetName(i);
      try {
        // Entries that are not required are read too, because reading is what brings damage to
        // light. The try block stands inside the loop so that one damaged entry does not end the
        // check of those after it.
        std::string bytes = archive.GetUncompressed(i);
        for (std::size_t r = 0; r < std::size(kRequiredEntries); ++r) {
          // Of several entries with the same required name the first that can be read is kept;
          // later ones are still read but do not replace it.
          if (!required_[r] && platform::AsciiEqualIgnoreCase(name, kRequiredEntries[r])) {
            required_[r] = std::move(bytes);
            break;
          }
        }
      } catch (const std::exception& error) {
        findings.push_back({platform::AnsiToUtf8(name), messages::EntryDamaged(error.what())});
        // Marking the entry as damaged keeps the last loop from also reporting it as missing.
        for (std::size_t r = 0; r < std::size(kRequiredEntries); ++r) {
          if (platform::AsciiEqualIgnoreCase(name, kRequiredEntries[r])) damaged_[r] = true;
        }
      }
    }
    for (std::size_t r = 0; r < std::size(kRequiredEntries); ++r) {
      if (!required_[r] && !damaged_[r]) {
        findings.push_back({kRequiredEntries[r], messages::kEntryMissing});
      }
    }
  }

  // The bytes of required entry `r`; nullopt when it is missing or damaged (already found).
  const std::optional<std::string>& Required(std::size_t r) const { return required_[r]; }

 private:
  std::optional<std::string> required_[std::size(kRequiredEntries)];
  bool damaged_[std::size(kRequiredEntries)] = {};
};

// What settings.xml, fields.xml and toc.xml record.
struct Recorded {
  const xml::Element* main_settings = nullptr;
  std::optional<std::string> program;
  std::vector<std::string> pages;
};

// Chapters may hold chapters: the whole tree is walked.
void CollectPages(const xml::Element& parent, std::vector<std::string>& pages) {
  // A chapter's own page is added before those of the chapters inside it, so the pages come out in
  // document order. Only "node" elements are entered, and a chapter without a page still has its
  // inner chapters collected.
  for (const xml::Element* child : xml::ChildElements(parent)) {
    if (child->Name() != "node") continue;
    std::string page = xml::ChildText(*child, "page", "");
    if (!page.empty()) pages.push_back(std::move(page));
    CollectPages(*child, pages);
  }
}

// A recorded path looked up; `wanted` is the kind it must be.
std::optional<std::string> PathProblem(const std::string& path, WeftpressPathKind wanted) {
  // Tested before the lookup, so that a path element that is absent, which the callers read as "",
  // is reported as empty and not as a path that does not exist.
  if (path.empty()) return messages::kPathEmpty;
  switch (platform::KindAtWeftpressPath(path)) {
    case WeftpressPathKind::kUnreachable:
      return messages::PathUnreachable(path);
    case WeftpressPathKind::kMissing:
      return messages::PathMissing(path);
    case WeftpressPathKind::kFile:
      if (wanted == WeftpressPathKind::kFolder) return messages::PathNotAFolder(path);
      return std::nullopt;
    case WeftpressPathKind::kFolder:
      if (wanted == WeftpressPathKind::kFile) return messages::PathNotAFile(path);
      return std::nullopt;
  }
  return std::nullopt;
}

// A page as a browser would open it below the source folder: the fragment dropped,
// percent-escapes decoded, "/" turned into "\".
std::string PagePath(std::string_view page) {
  // The fragment is cut before decoding, so an escaped "#" stays part of the name:
  // "a%23b.html#top" becomes "a#b.html". Without a "#", find gives npos and the whole text is
  // kept.
  page = page.substr(0, page.find('#'));
  return platform::WithNativeSeparators(platform::PercentDecoded(page),
                                        platform::PathStyle::kWindows);
}

std::string Below(const std::string& folder, std::string_view relative) {
  return platform::WithTrailingSeparator(folder, platform::PathStyle::kWindows) +
         std::string(relative);
}

// Windows compares file names with letter case ignored.
bool SameWeftpressPath(const std::string& a, const std::string& b) {
  return platform::FileNameUpperCase(a) == platform::FileNameUpperCase(b);
}

class Checker {
 public:
  explicit Checker(std::vector<Finding>& findings) : findings_(findings) {}

  // `subject` recorded `path`, which must be of kind `wanted`. True when it is.
  bool Check(const char* subject, const std::string& path, WeftpressPathKind wanted) {
    // The result lets the caller skip checks that build on this path, which would only repeat the
    // same problem.
    const std::optional<std::string> problem = PathProblem(path, wanted);
    if (problem) findings_.push_back({subject, *problem});
    return !problem;
  }

  void Add(std::string subject, std::string problem) {
    findings_.push_back({std::move(subject), std::move(problem)});
  }

 private:
  std::vector<Finding>& findings_;
};

void CheckSettingsPaths(const std::string& project, const xml::Element& main, Checker& checker,
                        const std::vector<std::string>& pages) {
  // An absent element reads as "" and so becomes a finding, unlike the two relative paths below,
  // which are checked only when their elements exist.
  const std::string source = xml::ChildText(main, "SourceFolder", "");
  const bool source_found = checker.Check("SourceFolder", source, WeftpressPathKind::kFolder);
  checker.Check("Homepage", xml::ChildText(main, "Homepage", ""), WeftpressPathKind::kFile);
  const std::string project_folder = xml::ChildText(main, "ProjectPath", "");
  const bool project_folder_found =
      checker.Check("ProjectPath", project_folder, WeftpressPathKind::kFolder);

  const std::string full = xml::ChildText(main, "ProjectFullPath", "");
  // The recorded path is compared as text with the place the archive was just read from, so it
  // needs no lookup of its own. No value means that Weftpress has no drive leading to the project.
  const std::optional<std::string> here = platform::WeftpressPath(platform::FullPath(project));
  if (!here) {
    checker.Add("ProjectFullPath", messages::ProjectUnreachable(full));
  } else if (!SameWeftpressPath(full, *here)) {
    checker.Add("ProjectFullPath", messages::ProjectElsewhere(full, *here));
  }

  if (source_found) {
    // Resolved against the source folder, hence only once that folder has been found.
    if (const xml::Element* relative = xml::ChildByName(main, "RelativeHomepage")) {
      checker.Check("RelativeHomepage", Below(source, xml::ElementText(*relative)),
                    WeftpressPathKind::kFile);
    }
  }
  if (project_folder_found) {
    if (const xml::Element* relative = xml::ChildByName(main, "RelativeProject")) {
      const std::string text = xml::ElementText(*relative);
      // A source folder on another drive is recorded whole.
      const bool whole = !DrivePart(text, platform::PathStyle::kWindows).empty();
      // RelativeFolderPath returns its target unchanged when the drives differ, so "D:\books" is
      // looked up as it stands, while "..\src" is first joined to the project folder.
      checker.Check("RelativeProject", whole ? text : Below(project_folder, text),
                    WeftpressPathKind::kFolder);
    }
  }
  // Without its folder every page would be missing: the folder's finding says it all.
  if (!source_found) return;
  for (const std::string& page : pages) {
    // Each page that is not a file gets its own finding, with the page named as toc.xml writes it.
    // A page that is only a fragment, such as "#top", leads to the source folder itself and is
    // reported as well.
    const WeftpressPathKind kind = platform::KindAtWeftpressPath(Below(source, PagePath(page)));
    if (kind != WeftpressPathKind::kFile) checker.Add("toc.xml", messages::PageMissing(page));
  }
}

}  // namespace

std::vector<Finding> CheckProject(const std::string& project) {
  std::vector<Finding> findings;
  archive::TZipFile archive;
  try {
    archive.LoadFromFile(project);
  } catch (const std::exception& error) {
    // Nothing more can be said of an archive that does not load, so this is the only finding.
    findings.push_back({messages::kTheArchive, messages::Unreadable(error.what())});
    return findings;
  }
  // Ends here because otherwise each of the four required entries would be reported as missing
  // too.
  if (archive.Count() == 0) {
    findings.push_back({messages::kTheArchive, messages::kArchiveWithoutEntries});
    return findings;
  }
  const Entries entries(archive, findings);
  Checker checker(findings);

  // Declared outside the try block because `main` points into this tree and is used until the
  // paths are checked; the documents of toc.xml and files.xml can go at the end of their blocks.
  xml::TreeDocument settings;
  const xml::Element* main = nullptr;
  // A missing or damaged entry has no value and is passed over, as Entries has already reported
  // it. An entry that is present but empty does have a value and goes on to the parser.
  if (const std::optional<std::string>& bytes = entries.Required(0)) {
    try {
      settings.Parse(*bytes, xml::limits::kMaxDepth);
      if (const xml::Element* root = settings.RootElement()) {
        main = xml::ChildByName(*root, "mainsettings");
      }
      // Covers both a document without a root element and a root without the mainsettings child.
      if (main == nullptr) checker.Add(kRequiredEntries[0], messages::kNoMainSettings);
    } catch (const std::exception& error) {
      checker.Add(kRequiredEntries[0], messages::Unreadable(error.what()));
    }
  }
  std::string program;
  if (const std::optional<std::string>& bytes = entries.Required(1)) {
    try {
      const xml::FieldDocument fields = xml::LoadFieldDocument(*bytes);
      if (fields.Root() == nullptr || fields.Root()->Items().empty()) {
        checker.Add(kRequiredEntries[1], messages::kNoFieldSection);
      } else {
        // Only the first section of fields is read. Without the item the program stays "", and its
        // folder is then not looked up.
        program = xml::ItemText(*fields.Root()->Items().front(), "fich_Text", "");
      }
    } catch (const std::exception& error) {
      checker.Add(kRequiredEntries[1], messages::Unreadable(error.what()));
    }
  }
  // Filled only after toc.xml has parsed as a whole; if that fails the list stays empty and no
  // page is reported missing.
  std::vector<std::string> pages;
  if (const std::optional<std::string>& bytes = entries.Required(2)) {
    try {
      xml::TreeDocument toc;
      toc.Parse(*bytes, xml::limits::kMaxDepth);
      if (toc.RootElement() == nullptr) {
        checker.Add(kRequiredEntries[2], messages::kNoRootElement);
      } else {
        CollectPages(*toc.RootElement(), pages);
      }
    } catch (const std::exception& error) {
      checker.Add(kRequiredEntries[2], messages::Unreadable(error.what()));
    }
  }
  // Nothing is taken from files.xml: it only has to parse and have a root element.
  if (const std::optional<std::string>& bytes = entries.Required(3)) {
    try {
      xml::TreeDocument files;
      files.Parse(*bytes, xml::limits::kMaxDepth);
      if (files.RootElement() == nullptr)
        checker.Add(kRequiredEntries[3], messages::kNoRootElement);
    } catch (const std::exception& error) {
      checker.Add(kRequiredEntries[3], messages::Unreadable(error.what()));
    }
  }
  // Comes after toc.xml has been read because it needs the pages. Without main settings the source
  // folder is unknown, so the pages are not checked either.
  if (main != nullptr) CheckSettingsPaths(project, *main, checker, pages);
  // Weftpress makes the program: only its folder must be there.
  if (!program.empty()) {
    checker.Check("fich_Text", platform::FolderPart(program, platform::PathStyle::kWindows),
                  WeftpressPathKind::kFolder);
  }
  return findings;
}

}  // namespace lintwick::project
