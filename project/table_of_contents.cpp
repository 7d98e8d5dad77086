#include "project/table_of_contents.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "epub/messages.h"
#include "epub/navigation_labels.h"
#include "epub/package_lookup.h"
#include "project/manifest_index.h"
#include "project/messages.h"

namespace lintwick::project {

namespace {

// <name>text</name>, or <name/> for an empty text, as the tree document saves a child whose
// text was set.
void AppendTextElement(std::string& out, std::string_view name, const std::string& saved_text) {
  out += '<';
  out += name;
  if (saved_text.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  out += saved_text;
  out += "</";
  out += name;
  out += '>';
}

}  // namespace

// The document is written as the tree document saves a new document built of the same nodes,
// without building the tree: a book of many chapters keeps to little memory.
void WriteTableOfContents(const epub::Book& book, TocTitles titles,
                          const std::function<void(std::string_view)>& out) {
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* spine =
      root == nullptr ? nullptr : epub::PackageChild(*root, "spine", "spine", epub::kOpfNamespace);
  if (spine == nullptr) throw std::runtime_error(messages::kSpineMissing);
  const xml::Element* manifest =
      epub::PackageChild(*root, "manifest", "manifest", epub::kOpfNamespace);
  if (manifest == nullptr) throw std::runtime_error(epub::messages::kManifestMissing);

  const ManifestIndex index(book, *manifest);
  std::unordered_map<std::string, std::string> labels;
  std::unordered_map<const xml::Element*, const std::string*> entries;
  if (titles == TocTitles::kNavigation) {
    labels = epub::NavigationLabels(book);
    for (const epub::ManifestItem& item : book.manifest.items) {
      if (item.kind == epub::ManifestItem::Kind::kEntry) entries[item.element] = &item.entry_name;
    }
  }
  // The item's label, when it is asked for and the book has one.
  const auto label_of = [&](const xml::Element* element) -> const std::string* {
    const auto entry = entries.find(element);
    if (entry == entries.end()) return nullptr;
    const auto label = labels.find(*entry->second);
    return label == labels.end() ? nullptr : &label->second;
  };
  const std::vector<xml::Element*> children = xml::ChildElements(*spine);
  const std::vector<bool> is_itemref =
      epub::PackageChildrenNamed(children, "itemref", "itemref", epub::kOpfNamespace);
  // Pieces of about this size go out; the last may be smaller.
  constexpr std::size_t kPieceSize = 64 * 1024;
  std::string piece;
  piece.reserve(kPieceSize + 1024);
  const auto hand_out = [&](std::size_t at_least) {
    if (piece.size() < at_least) return;
    out(piece);
    piece.clear();
  };
  piece += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<wftoc";
  bool has_nodes = false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!is_itemref[i]) continue;
    const std::optional<ManifestIndex::Item> item =
        index.Find(xml::AttributeValue(*children[i], "idref"));
    if (!item) throw std::runtime_error(messages::kHomepageNotFound);
    const std::string name = xml::SavedText(item->name);
    const std::string* label = label_of(item->element);
    if (!has_nodes) piece += '>';
    has_nodes = true;
    piece += "<node><imageindex>0</imageindex><openimgindex>1</openimgindex>";
    AppendTextElement(piece, "title", label == nullptr ? name : xml::SavedText(*label));
    AppendTextElement(piece, "page", name);
    piece += "</node>";
    hand_out(kPieceSize);
  }
  piece += has_nodes ? "</wftoc>" : "/>";
  hand_out(0);
}

std::string WriteTableOfContents(const epub::Book& book, TocTitles titles) {
  std::string document;
  WriteTableOfContents(book, titles, [&](std::string_view piece) { document += piece; });
  return document;
}

}  // namespace lintwick::project
