/*
 * Finds the page a project opens with by following the package: the spine, the itemref to start
 * from, its idref, and the manifest item of that id. A link missing on the way ends in an
 * exception with its own message, so a returned name has come from an existing manifest item.
 */
#include "project/home_page.h"

#include <stdexcept>

#include "epub/messages.h"
#include "epub/package_lookup.h"
#include "platform/platform.h"
#include "project/manifest_index.h"
#include "project/messages.h"

namespace lintwick::project {

namespace {

// The first direct child named "itemref" (letter case ignored) whose "linear" is "yes"; failing
// that, the first such child of the OPF namespace under another prefix.
const xml::Element* FirstLinearItemref(const xml::Element& spine) {
  // A child literally named "itemref" wins over a prefixed one even when the prefixed one comes
  // earlier in the spine.
  if (const xml::Element* literal =
          xml::FindByAttribute(spine, "itemref", "linear", "yes", false)) {
    return literal;
  }
  for (const xml::Element* child : xml::ChildElements(spine)) {
    if (epub::LocalName(child->Name()) != "itemref" ||
        epub::NamespaceOf(*child) != epub::kOpfNamespace) {
      continue;
    }
    const std::optional<std::string> linear = epub::ExactAttributeValue(*child, "linear");
    if (linear && platform::EqualIgnoreCase(*linear, "yes")) return child;
  }
  return nullptr;
}

}  // namespace

std::string FindHomePage(const epub::Book& book) {
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* spine =
      root == nullptr ? nullptr : epub::PackageChild(*root, "spine", "spine", epub::kOpfNamespace);
  if (spine == nullptr) throw std::runtime_error(messages::kSpineMissing);
  const xml::Element* first = FirstLinearItemref(*spine);
  if (first == nullptr) {
    const std::vector<xml::Element*> children = xml::ChildElements(*spine);
    // With no itemref marked linear "yes" the first child stands in, whatever its name, so only a
    // spine without child elements is refused.
    if (children.empty()) throw std::runtime_error(messages::kSpineEmpty);
    first = children.front();
  }
  const std::string idref = xml::AttributeValue(*first, "idref");
  const xml::Element* manifest =
      epub::PackageChild(*root, "manifest", "manifest", epub::kOpfNamespace);
  if (manifest == nullptr) throw std::runtime_error(epub::messages::kManifestMissing);
  const std::optional<ManifestIndex::Item> item = ManifestIndex(book, *manifest).Find(idref);
  if (!item) throw std::runtime_error(messages::kHomepageNotFound);
  return item->name;
}

}  // namespace lintwick::project
