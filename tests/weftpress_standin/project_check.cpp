/*
 * Opens a project archive, gathers the paths its settings.xml, fields.xml and toc.xml hold, and
 * reports whether they can be found on disk. CheckProject drives the run: LoadProject fills a
 * ProjectPaths or throws, so lookups start only once all three entries have been read. The
 * relative home page and the toc pages are joined to the source folder, after PagePath has turned
 * a toc href into a file name. Results go to the Report, whose lines and failures are kept apart;
 * a single failure makes the run fail.
 */
#include "tests/weftpress_standin/project_check.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "platform/win32/wide.h"
#include "xml/field_document.h"
#include "xml/tree_document.h"

namespace lintwick::standin {

using archive::TQFichMag;
using archive::TZipFile;

namespace {

// What a project names, as its settings, fields and table of contents hold it.
struct ProjectPaths {
  std::string homepage;
  std::string source_folder;
  std::string project_path;
  std::string project_full_path;
  // Empty when the settings have no RelativeHomepage, which skips that check. An element present
  // but empty holds "" instead, resolves to the source folder itself and is reported missing,
  // since a folder is no file.
  std::optional<std::string> relative_homepage;
  std::string title;
  std::string author;
  // Only reported: CheckProject adds it as a plain line and never looks it up, so a program that
  // does not exist fails nothing.
  std::string program;
  // Raw hrefs in document order, a parent's page before those of its nested nodes; duplicates stay
  // and count again.
  std::vector<std::string> pages;
};

// An entry read through the store, as the builder reads its template: names compared without
// regard to letter case.
std::string RequiredEntry(const TQFichMag& store, const char* name) {
  std::stringstream stream;
  store.GetEntry(name, stream);
  std::string bytes = stream.str();
  // A missing entry and an empty one look alike here, and neither can serve.
  if (bytes.empty()) throw std::runtime_error(std::string("no ") + name + " in the archive");
  return bytes;
}

// Nodes may hold nodes (chapters of a chapter), so the whole tree is walked.
void CollectPages(const xml::Element& parent, std::vector<std::string>& pages) {
  for (const xml::Element* child : xml::ChildElements(parent)) {
    if (child->Name() != "node") continue;
    std::string page = xml::ChildText(*child, "page", "");
    if (!page.empty()) pages.push_back(std::move(page));
    // Done for a node without a page too: a chapter that is a mere heading may still hold nodes
    // with pages.
    CollectPages(*child, pages);
  }
}

ProjectPaths LoadProject(const std::string& project) {
  TZipFile archive;
  archive.LoadFromFile(project);
  TQFichMag store;
  store.LoadFromZip(archive);

  ProjectPaths paths;
  xml::TreeDocument settings;
  settings.Parse(RequiredEntry(store, "settings.xml"));
  const xml::Element* root = settings.RootElement();
  const xml::Element* main = root == nullptr ? nullptr : xml::ChildByName(*root, "mainsettings");
  if (main == nullptr) throw std::runtime_error("settings.xml has no mainsettings");
  paths.homepage = xml::ChildText(*main, "Homepage", "");
  paths.source_folder = xml::ChildText(*main, "SourceFolder", "");
  paths.project_path = xml::ChildText(*main, "ProjectPath", "");
  paths.project_full_path = xml::ChildText(*main, "ProjectFullPath", "");
  if (xml::ChildByName(*main, "RelativeHomepage") != nullptr) {
    paths.relative_homepage = xml::ChildText(*main, "RelativeHomepage", "");
  }

  const xml::FieldDocument fields = xml::LoadFieldDocument(RequiredEntry(store, "fields.xml"));
  if (fields.Root() == nullptr || fields.Root()->Items().empty()) {
    throw std::runtime_error("fields.xml has no section of fields");
  }
  const xml::FieldItem& section = *fields.Root()->Items().front();
  paths.title = xml::ItemText(section, "titre_Text", "");
  paths.author = xml::ItemText(section, "comp_Text", "");
  paths.program = xml::ItemText(section, "fich_Text", "");

  xml::TreeDocument toc;
  toc.Parse(RequiredEntry(store, "toc.xml"));
  if (toc.RootElement() == nullptr) throw std::runtime_error("toc.xml has no root element");
  CollectPages(*toc.RootElement(), paths.pages);
  return paths;
}

enum class Kind { kFile, kFolder };

// A path of the wrong kind counts as missing, as does any failed lookup. For a file asked for as
// kFile both sides of the last comparison are false, which gives true.
bool Exists(const std::string& path, Kind kind) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(platform::Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == (kind == Kind::kFolder);
}

// An empty path would leave the line ending in a blank a reader cannot see.
std::string Shown(const std::string& path) {
  return path.empty() ? "(none)" : path;
}

// Adds "<key>: <path> exists|missing"; a missing path fails the report as `failure`.
void CheckPath(Report& report, std::string_view key, const std::string& path, Kind kind,
               std::string_view failure) {
  const bool found = Exists(path, kind);
  report.Add(key, Shown(path) + (found ? " exists" : " missing"));
  if (!found) report.Fail(failure);
}

// A path below the source folder; "" without a source folder, so that it is never looked up
// against the current folder instead.
std::string BelowSource(const std::string& source_folder, const std::string& relative) {
  if (source_folder.empty()) return "";
  return source_folder.back() == '\\' ? source_folder + relative : source_folder + '\\' + relative;
}

// Makes the path absolute and folds "." and ".." without asking whether the file exists. The first
// call returns the size with the ending null, the second the length without it, so a good result
// is below size. On failure the path comes back as given.
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

// Windows file names ignore letter case; ordinal comparison is how the file system compares.
bool SameFile(const std::string& a, const std::string& b) {
  // Two empty paths would otherwise compare equal; a project that stores no full path must count
  // as differing.
  if (a.empty() || b.empty()) return false;
  const std::wstring full_a = FullPath(platform::Wide(a));
  const std::wstring full_b = FullPath(platform::Wide(b));
  return ::CompareStringOrdinal(full_a.data(), static_cast<int>(full_a.size()), full_b.data(),
                                static_cast<int>(full_b.size()), TRUE) == CSTR_EQUAL;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void Report::Add(std::string_view key, std::string_view value) {
  lines_ += key;
  lines_ += ": ";
  for (const char c : value) lines_ += (c == '\r' || c == '\n') ? ' ' : c;
  lines_ += '\n';
}

// Adds no line of its own; the text appears in the result line that Text() builds, in the order of
// the calls.
void Report::Fail(std::string_view what) {
  failures_.emplace_back(what);
}

std::string Report::Text() const {
  if (Passed()) return lines_ + "result: all paths exist\n";
  std::string failures;
  for (const std::string& failure : failures_) {
    if (!failures.empty()) failures += ", ";
    failures += failure;
  }
  return lines_ + "result: FAILED (" + failures + ")\n";
}

std::string PagePath(std::string_view page) {
  // Cut before decoding, so that an escaped "#" stays in the name: "a%23b.xhtml#c" gives
  // "a#b.xhtml". Without a "#", find returns npos and substr keeps the whole page.
  page = page.substr(0, page.find('#'));
  std::string path;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // A "%" not followed by two hexadecimal digits is a plain character, as browsers take it.
    if (page[i] == '%' && i + 2 < page.size() && HexValue(page[i + 1]) >= 0 &&
        HexValue(page[i + 2]) >= 0) {
      // For "%C3" this is 12 * 16 + 3 = 195, one byte; "%C3%A9" takes two turns of the loop to
      // make its one letter.
      path += static_cast<char>(HexValue(page[i + 1]) * 16 + HexValue(page[i + 2]));
      i += 2;
    } else {
      path += page[i];
    }
  }
  // Runs after decoding, so "%2F" becomes a backslash as well.
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

void CheckProject(const std::string& project, Report& report) {
  ProjectPaths paths;
  try {
    paths = LoadProject(project);
  } catch (const std::exception& error) {
    report.Add("project_loaded", std::string("no (") + error.what() + ")");
    report.Fail("project not loaded");
    return;
  }
  report.Add("project_loaded", "yes");
  report.Add("title", paths.title);
  report.Add("author", paths.author);
  report.Add("program", paths.program);

  CheckPath(report, "homepage", paths.homepage, Kind::kFile, "homepage missing");
  CheckPath(report, "source_folder", paths.source_folder, Kind::kFolder, "source folder missing");
  CheckPath(report, "project_path", paths.project_path, Kind::kFolder, "project folder missing");
  // Compares the path the project stores for itself with the one it was opened by, so a copied or
  // renamed project differs.
  const bool same = SameFile(paths.project_full_path, project);
  report.Add("project_full_path",
             Shown(paths.project_full_path) + (same ? " matches" : " differs"));
  if (!same) report.Fail("project full path differs");
  if (paths.relative_homepage) {
    const bool found =
        Exists(BelowSource(paths.source_folder, *paths.relative_homepage), Kind::kFile);
    report.Add("relative_homepage",
               Shown(*paths.relative_homepage) + (found ? " exists" : " missing"));
    if (!found) report.Fail("relative homepage missing");
  }

  report.Add("toc_pages", std::to_string(paths.pages.size()));
  std::size_t missing = 0;
  for (const std::string& page : paths.pages) {
    // A page that is only a fragment, such as "#top", becomes "", which resolves to the source
    // folder and so counts as missing.
    if (!Exists(BelowSource(paths.source_folder, PagePath(page)), Kind::kFile)) {
      report.Add("toc_missing", page);
      ++missing;
    }
  }
  // Missing pages make one failure together, while each has its own toc_missing line. An empty
  // table of contents adds no failure.
  if (missing == 1) report.Fail("1 toc page missing");
  if (missing > 1) report.Fail(std::to_string(missing) + " toc pages missing");
}

}  // namespace lintwick::standin
