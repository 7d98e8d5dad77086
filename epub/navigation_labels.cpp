/*
 * Gathers a label for the archive entries that the book's table of contents links to.
 * NavigationLabels tries the navigation document's "toc" nav first and turns to the NCX when that
 * document cannot be used or has no such nav; the two are not merged. Both routes feed a Labels
 * collector, which resolves links against the folder of the document they stand in. A document
 * that cannot be read or parsed counts as absent, not as an error.
 */
#include "epub/navigation_labels.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "epub/manifest_resolution.h"
#include "epub/package_lookup.h"

namespace lintwick::epub {

namespace {

// The navigation documents are read whole, like the package document.
constexpr std::uint64_t kNavigationSizeLimit = 64ull << 20;

// Compares whole tokens, letter case included, so "toc" is not found in "toc-brief".
bool HasToken(std::string_view list, std::string_view token) {
  std::size_t start = 0;
  while (start < list.size()) {
    // Without a further separator the search gives npos; min turns that into the list's end, since
    // npos + 1 would wrap to 0 and start over.
    const std::size_t end = std::min(list.find_first_of(" \t\r\n", start), list.size());
    if (list.substr(start, end - start) == token) return true;
    start = end + 1;
  }
  return false;
}

// Every element below `root` in document order, through an explicit stack: the documents come
// from the book and may nest deeply.
void ForEachElement(const xml::Element& root,
                    const std::function<void(const xml::Element&)>& visit) {
  // The root is visited too, ahead of everything below it.
  std::vector<const xml::Element*> stack = {&root};
  while (!stack.empty()) {
    const xml::Element* element = stack.back();
    stack.pop_back();
    visit(*element);
    const std::vector<xml::Element*> children = xml::ChildElements(*element);
    // Pushed in reverse, so that the first child is popped next and its whole subtree comes before
    // its siblings.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// The value of the first attribute whose local name is `local_name`, whatever its prefix.
std::optional<std::string> AttributeByLocalName(const xml::Element& element,
                                                std::string_view local_name) {
  return xml::FirstAttribute(element,
                             [&](std::string_view name) { return LocalName(name) == local_name; });
}

// The manifest item's entry whose element satisfies `wanted`; "" when none does.
std::string ItemEntry(const Book& book, const std::function<bool(const xml::Element&)>& wanted) {
  // Manifest order decides when several items match. Remote and missing items are passed over, so
  // the name returned is one the archive holds.
  for (const ManifestItem& item : book.manifest.items) {
    if (item.kind == ManifestItem::Kind::kEntry && item.element != nullptr &&
        wanted(*item.element)) {
      return item.entry_name;
    }
  }
  return "";
}

// Maps target entries to labels and drops links that can name none: those that are empty, have a
// scheme or rise above the archive root.
class Labels {
 public:
  explicit Labels(std::string document_folder) : folder_(std::move(document_folder)) {}

  void Add(std::string_view href, std::string label) {
    if (href.empty() || label.empty() || HasScheme(href)) return;
    std::string target = ResolveHref(folder_, href);
    // ResolveHref has dropped the fragment, so "ch1.xhtml" and "ch1.xhtml#s2" share a key, and
    // emplace keeps whichever label came first.
    if (!target.empty()) labels_.emplace(std::move(target), std::move(label));
  }
  // Moves the map out, so this has to be the last call on the object.
  std::unordered_map<std::string, std::string> Take() { return std::move(labels_); }

 private:
  std::string folder_;
  std::unordered_map<std::string, std::string> labels_;
};

// The labels of the "toc" nav; nothing when the document has no such nav.
std::optional<std::unordered_map<std::string, std::string>> NavLabels(const std::string& entry,
                                                                      const xml::Element& root) {
  Labels labels(PackageFolder(entry));
  const xml::Element* toc = nullptr;
  ForEachElement(root, [&](const xml::Element& element) {
    // The walk cannot be stopped early; once a nav is found, the remaining visits return at once.
    if (toc != nullptr || LocalName(element.Name()) != "nav") return;
    if (HasToken(AttributeByLocalName(element, "type").value_or(""), "toc")) toc = &element;
  });
  if (toc == nullptr) return std::nullopt;
  ForEachElement(*toc, [&](const xml::Element& element) {
    if (LocalName(element.Name()) != "a") return;
    labels.Add(AttributeByLocalName(element, "href").value_or(""), xml::ShownText(element));
  });
  return labels.Take();
}

// Each navPoint is visited in its own right, parents before the ones nested in them, so reading
// direct children is enough. When a parent and its child point to the same file, the parent's
// label stays.
std::unordered_map<std::string, std::string> NcxLabels(const std::string& entry,
                                                       const xml::Element& root) {
  Labels labels(PackageFolder(entry));
  ForEachElement(root, [&](const xml::Element& element) {
    if (LocalName(element.Name()) != "navPoint") return;
    std::string label;
    std::string source;
    for (const xml::Element* child : xml::ChildElements(element)) {
      // An empty label does not count, so a later navLabel with text can still supply one.
      if (LocalName(child->Name()) == "navLabel" && label.empty()) label = xml::ShownText(*child);
      if (LocalName(child->Name()) == "content" && source.empty()) {
        source = AttributeByLocalName(*child, "src").value_or("");
      }
    }
    labels.Add(source, std::move(label));
  });
  return labels.Take();
}

// A returned document has a root element, which the callers dereference without a check.
std::optional<xml::TreeDocument> ReadNavigationDocument(const Book& book,
                                                        const std::string& entry) {
  if (entry.empty()) return std::nullopt;
  try {
    xml::TreeDocument document;
    document.Parse(book.epub_archive.Read(entry, kNavigationSizeLimit));
    if (document.RootElement() == nullptr) return std::nullopt;
    return document;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::unordered_map<std::string, std::string> NavigationLabels(const Book& book) {
  const std::string nav_entry = ItemEntry(book, [](const xml::Element& item) {
    return HasToken(ExactAttributeValue(item, "properties").value_or(""), "nav");
  });
  if (const auto nav = ReadNavigationDocument(book, nav_entry)) {
    // A "toc" nav without usable links still ends the search, with an empty map.
    if (auto labels = NavLabels(nav_entry, *nav->RootElement())) return std::move(*labels);
  }
  // The NCX: the one the spine names, else the first of its media type.
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* spine =
      root == nullptr ? nullptr : PackageChild(*root, "spine", "spine", kOpfNamespace);
  const std::string toc_id =
      spine == nullptr ? "" : ExactAttributeValue(*spine, "toc").value_or("");
  std::string ncx_entry;
  if (!toc_id.empty()) {
    ncx_entry = ItemEntry(
        book, [&](const xml::Element& item) { return ExactAttributeValue(item, "id") == toc_id; });
  }
  // Reached also when the spine's id matches no item held in the archive, not just when the spine
  // gives none.
  if (ncx_entry.empty()) {
    ncx_entry = ItemEntry(book, [](const xml::Element& item) {
      return ExactAttributeValue(item, "media-type") == "application/x-dtbncx+xml";
    });
  }
  if (const auto ncx = ReadNavigationDocument(book, ncx_entry)) {
    return NcxLabels(ncx_entry, *ncx->RootElement());
  }
  return {};
}

}  // namespace lintwick::epub
