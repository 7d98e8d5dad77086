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

std::size_t TextElementSize(std::string_view name, const std::string& saved_text) {
  return saved_text.empty() ? name.size() + 3 : 2 * name.size() + 5 + saved_text.size();
}

}  // namespace

// The document is written as the tree document saves a new document built of the same nodes,
// without building the tree: a book of many chapters keeps to little memory.
std::string WriteTableOfContents(const epub::Book& book, TocTitles titles) {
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
  // Hands each node's page and title, as saved, to `visit`, in spine order.
  const auto for_each_node = [&](const auto& visit) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (!is_itemref[i]) continue;
      const std::optional<ManifestIndex::Item> item =
          index.Find(xml::AttributeValue(*children[i], "idref"));
      if (!item) throw std::runtime_error(messages::kHomepageNotFound);
      const std::string name = xml::SavedText(item->name);
      const std::string* label = label_of(item->element);
      if (label == nullptr) {
        visit(name, name);
      } else {
        visit(name, xml::SavedText(*label));
      }
    }
  };
  constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  constexpr std::string_view kNodeStart =
      "<node><imageindex>0</imageindex><openimgindex>1</openimgindex>";
  constexpr std::string_view kNodeEnd = "</node>";
  // Written straight into a document of its final size, measured first: a book of many
  // chapters makes a large one, which growing by doubling would hold up to three times over.
  std::size_t size = kDeclaration.size() + std::string_view("<wftoc></wftoc>").size();
  for_each_node([&](const std::string& page, const std::string& title) {
    size += kNodeStart.size() + TextElementSize("title", title) + TextElementSize("page", page) +
            kNodeEnd.size();
  });
  std::string document;
  document.reserve(size);
  document += kDeclaration;
  document += "<wftoc>";
  const std::size_t no_nodes = document.size();
  for_each_node([&](const std::string& page, const std::string& title) {
    document += kNodeStart;
    AppendTextElement(document, "title", title);
    AppendTextElement(document, "page", page);
    document += kNodeEnd;
  });
  if (document.size() == no_nodes) {
    document.pop_back();
    document += "/>";
  } else {
    document += "</wftoc>";
  }
  return document;
}

}  // namespace lintwick::project
