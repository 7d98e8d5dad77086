// Which archive entry each manifest item names, and where below the source folder it goes.
//
// An href is first taken as written, joined to the package document's folder. When no entry has
// that name, it is read as a URL relative to the package document: the fragment dropped,
// percent-escapes decoded as UTF-8, "." and ".." resolved. Hrefs with a scheme name no file of
// the book. The source folder mirrors the content root: the package document's folder, or, when
// a URL-resolved item lies above it, the deepest folder holding the package document and every
// such item.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xml/tree_document.h"

namespace lintwick::epub {

class EpubArchive;

struct ManifestItem {
  enum class Kind {
    kNotAnItem,  // a child element of the manifest that is no item
    kRemote,     // an href with a scheme: no file of the book
    kEntry,      // names an entry of the archive
    kMissing,    // names no entry of the archive
  };
  Kind kind = Kind::kNotAnItem;
  const xml::Element* element = nullptr;
  std::string href;        // as written
  std::string entry_name;  // kEntry: the archive entry
  bool literal = false;    // kEntry: found by the href as written, not as a URL
  // kEntry: the name below the content root: the href itself while the content root is the
  // package folder and the item was found by its literal name, else the entry's name below the
  // content root ("/"-separated).
  std::string relative_name;
};

struct ManifestResolution {
  // "" or a folder name ending in "/": the archive folder the source folder mirrors.
  std::string content_root;
  // One per child element of the manifest, in document order.
  std::vector<ManifestItem> items;
};

// The package document's folder in entry-name form: "" or ending in "/".
std::string PackageFolder(std::string_view package_path);
// Whether the href starts with a URL scheme (a letter, then letters, digits, "+", "-" or ".",
// two characters at least, then ":").
bool HasScheme(std::string_view href);
// The href read as a URL relative to `package_folder`; "" when it rises above the archive root.
std::string ResolveHref(std::string_view package_folder, std::string_view href);

// An item's relative name with the separators of this system: the path below the source folder.
std::string NativeRelativePath(std::string relative_name);

ManifestResolution ResolveManifest(const xml::Element* manifest, std::string_view package_path,
                                   const EpubArchive& archive);

}  // namespace lintwick::epub
