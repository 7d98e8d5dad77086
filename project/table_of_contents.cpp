#include "project/table_of_contents.h"

#include <stdexcept>

#include "epub/package_lookup.h"
#include "project/manifest_index.h"
#include "project/project_messages.h"

namespace lintwick::project {

std::string WriteTableOfContents(const epub::Book& book) {
  xml::TreeDocument toc = xml::TreeDocument::NewDocument("wftoc");
  xml::Element& toc_root = *toc.RootElement();
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* spine =
      root == nullptr ? nullptr : epub::PackageChild(*root, "spine", "spine", epub::kOpfNamespace);
  if (spine == nullptr) throw std::runtime_error(messages::kSpineMissing);
  const xml::Element* manifest =
      epub::PackageChild(*root, "manifest", "manifest", epub::kOpfNamespace);
  if (manifest == nullptr) throw std::runtime_error(messages::kManifestMissing);

  const ManifestIndex index(book, *manifest);
  const std::vector<xml::Element*> children = xml::ChildElements(*spine);
  const std::vector<bool> is_itemref =
      epub::PackageChildrenNamed(children, "itemref", "itemref", epub::kOpfNamespace);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!is_itemref[i]) continue;
    const std::optional<ManifestIndex::Item> item =
        index.Find(xml::AttributeValue(*children[i], "idref"));
    if (!item) throw std::runtime_error(messages::kHomepageNotFound);
    xml::Element& node = xml::AppendChild(toc_root, "node");
    xml::SetChildText(node, "imageindex", "0");
    xml::SetChildText(node, "openimgindex", "1");
    xml::SetChildText(node, "title", item->name);
    xml::SetChildText(node, "page", item->name);
  }
  return toc.SaveDocument();
}

}  // namespace lintwick::project
