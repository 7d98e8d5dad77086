/*
 * Works out which archive entry each manifest item names and what path it gets below the source
 * folder. ResolveManifest makes two passes: the first tries the literal name, then the URL
 * reading, and shortens content_root when a URL-resolved item lies outside it; the second derives
 * relative_name, which has to wait until content_root is final. The root is at every step a prefix
 * of the package folder and of the entry names found so far, which is what makes cutting it off by
 * length correct.
 */
#include "epub/manifest_resolution.h"

#include "epub/package_lookup.h"
#include "epub/zip/epub_archive.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"
#include "platform/unicode.h"

namespace lintwick::epub {

namespace {

bool IsSchemeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

// The literal entry name: the package document's folder as written, "/" added unless it ends
// with a separator, then the href; every "\" made "/".
std::string LiteralEntryName(std::string_view package_path, std::string_view href) {
  std::string folder;
  // Scans back for the last separator. A colon counts as one, so "C:book.opf" gives "C:", and the
  // slash added below makes it "C:/".
  for (std::size_t i = package_path.size(); i > 0; --i) {
    const char c = package_path[i - 1];
    if (c == '/' || c == '\\' || c == ':') {
      folder = package_path.substr(0, i);
      break;
    }
  }
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::string name = folder + std::string(href);
  platform::ReplaceAll(name, "\\", "/");
  return name;
}

std::string FolderOf(std::string_view entry_name) {
  const std::size_t slash = entry_name.rfind('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(entry_name.substr(0, slash + 1));
}

// The deepest folder (""/ending in "/") holding both folders.
std::string CommonFolder(std::string_view a, std::string_view b) {
  std::size_t common = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
    // Cutting just after a matching slash keeps half-equal names apart: "OEBPS/text/" and
    // "OEBPS/test/" share "OEBPS/", not "OEBPS/te".
    if (a[i] == '/') common = i + 1;
  }
  return std::string(a.substr(0, common));
}

}  // namespace

std::string PackageFolder(std::string_view package_path) {
  return LiteralEntryName(package_path, "");
}

bool HasScheme(std::string_view href) {
  const std::size_t colon = href.find(':');
  // A colon at index 1 is taken for a drive letter's, as in "C:\book", not for the end of a
  // scheme.
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!((href[0] >= 'a' && href[0] <= 'z') || (href[0] >= 'A' && href[0] <= 'Z'))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    if (!IsSchemeCharacter(href[i])) return false;
  }
  return true;
}

std::string ResolveHref(std::string_view package_folder, std::string_view href) {
  // The fragment is cut off before decoding, so that an escaped "%23" survives as a "#" in the
  // name.
  std::string path = platform::PercentDecoded(href.substr(0, href.find('#')));
  platform::ReplaceAll(path, "\\", "/");
  std::vector<std::string> segments;
  // A leading slash stands for the archive root, so the package folder is left out.
  std::string_view base = path.starts_with('/') ? std::string_view() : package_folder;
  const std::string joined = std::string(base) + path;
  std::size_t start = joined.starts_with('/') ? 1 : 0;
  // The "<=" lets a trailing slash yield one last empty segment, which the join below turns back
  // into the slash: "a/" splits into "a" and "".
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string_view segment(joined.data() + start, end - start);
    const bool last = end == joined.size();
    if (segment == "..") {
      if (segments.empty()) return "";
      segments.pop_back();
      // A final ".." names a folder, so an empty segment keeps the trailing slash: "a/b/.." gives
      // "a/".
      if (last) segments.emplace_back();
    } else if (segment == ".") {
      if (last) segments.emplace_back();
    } else {
      segments.emplace_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) resolved += '/';
    resolved += segments[i];
  }
  return resolved;
}

std::string NativeRelativePath(std::string relative_name) {
  if (platform::kNativePathStyle == platform::PathStyle::kWindows) {
    platform::ReplaceAll(relative_name, "/", "\\");
  } else {
    platform::ReplaceAll(relative_name, "\\", "/");
  }
  return relative_name;
}

ManifestResolution ResolveManifest(const xml::Element* manifest, std::string_view package_path,
                                   const EpubArchive& archive) {
  ManifestResolution resolution;
  const std::string package_folder = PackageFolder(package_path);
  resolution.content_root = package_folder;
  if (manifest == nullptr) return resolution;

  const std::vector<xml::Element*> children = xml::ChildElements(*manifest);
  const std::vector<bool> is_item = PackageChildrenNamed(children, "item", "item", kOpfNamespace);
  resolution.items.resize(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    ManifestItem& item = resolution.items[i];
    item.element = children[i];
    // Other children keep their slot with the kind kNotAnItem, so indexes stay those of the
    // manifest's children.
    if (!is_item[i]) continue;
    item.href = xml::AttributeValue(*children[i], "href");
    if (HasScheme(item.href)) {
      item.kind = ManifestItem::Kind::kRemote;
      continue;
    }
    std::string literal = LiteralEntryName(package_path, item.href);
    if (archive.Contains(literal)) {
      item.kind = ManifestItem::Kind::kEntry;
      item.literal = true;
      item.entry_name = std::move(literal);
      continue;
    }
    std::string resolved = ResolveHref(package_folder, item.href);
    if (!resolved.empty() && archive.Contains(resolved)) {
      item.kind = ManifestItem::Kind::kEntry;
      resolution.content_root = CommonFolder(resolution.content_root, FolderOf(resolved));
      item.entry_name = std::move(resolved);
    } else {
      item.kind = ManifestItem::Kind::kMissing;
    }
  }
  // While the source folder mirrors the package folder, an item found by its literal name keeps
  // its href as written, backslashes included.
  const bool root_moved = resolution.content_root != package_folder;
  for (ManifestItem& item : resolution.items) {
    if (item.kind != ManifestItem::Kind::kEntry) continue;
    // With the package folder "OEBPS/" and a URL-resolved item at "images/a.png", the root becomes
    // "", and a literal item with href "t.html" gets "OEBPS/t.html"; had the root not moved, it
    // would keep "t.html".
    item.relative_name = item.literal && !root_moved
                             ? item.href
                             : item.entry_name.substr(resolution.content_root.size());
  }
  return resolution;
}

}  // namespace lintwick::epub
