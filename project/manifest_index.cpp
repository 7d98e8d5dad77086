/*
 * Looks up manifest items by id without regard to letter case and yields the element with its
 * name. The constructor sorts the children into two groups, those named "item" and those of the
 * OPF namespace under another prefix, and seals both before Find may search them. Positions are
 * indexes into the full child list, which lets a hit be matched with the book's resolved items.
 */
#include "project/manifest_index.h"

#include <algorithm>
#include <functional>

#include "epub/package_lookup.h"
#include "platform/platform.h"
#include "platform/text_helpers.h"
#include "platform/unicode.h"

namespace lintwick::project {

void ManifestIndex::Group::Add(std::size_t position, std::string id) {
  if (platform::IsAscii(id)) {
    // Only the hash is kept, not the key, so Find must compare the id itself again: two ids may
    // share a hash.
    ascii.emplace_back(std::hash<std::string>{}(platform::AsciiLowerCase(id)), position);
  } else {
    non_ascii.push_back({position, std::move(id)});
  }
  all.push_back(position);
}

void ManifestIndex::Group::Seal() {
  // Ordering by hash, then position, lets Find search by halves and meet equal ids in document
  // order.
  std::sort(ascii.begin(), ascii.end());
}

std::optional<std::size_t> ManifestIndex::Group::Find(
    std::string_view id, const std::vector<xml::Element*>& children) const {
  // Letters outside ASCII can equal ASCII ones under the locale's rules (full-width forms,
  // ligatures), so only an ASCII id against ASCII ids goes through the hashed key.
  if (!platform::IsAscii(id)) {
    for (const std::size_t position : all) {
      const std::optional<std::string> candidate =
          epub::ExactAttributeValue(*children[position], "id");
      if (candidate && platform::EqualIgnoreCase(*candidate, id)) return position;
    }
    return std::nullopt;
  }
  // The first item in document order whose id folds to the same key.
  std::optional<std::size_t> found;
  const std::string key = platform::AsciiLowerCase(id);
  const std::size_t hash = std::hash<std::string>{}(key);
  for (auto it = std::lower_bound(ascii.begin(), ascii.end(), std::pair(hash, std::size_t{0}));
       it != ascii.end() && it->first == hash; ++it) {
    const std::optional<std::string> candidate =
        epub::ExactAttributeValue(*children[it->second], "id");
    if (candidate && platform::AsciiLowerCase(*candidate) == key) {
      found = it->second;
      break;
    }
  }
  for (const Candidate& candidate : non_ascii) {
    // This list runs in document order and the earlier hit wins: with an ASCII hit at 7, an equal
    // id at 3 is returned, while one at 9 ends the loop.
    if (found && candidate.position > *found) break;
    if (platform::EqualIgnoreCase(candidate.id, id)) return candidate.position;
  }
  return found;
}

ManifestIndex::ManifestIndex(const epub::Book& book, const xml::Element& manifest)
    : book_(book), children_(xml::ChildElements(manifest)) {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const xml::Element& child = *children_[i];
    const bool literal = platform::EqualIgnoreCase(child.Name(), "item");
    if (!literal && !(epub::LocalName(child.Name()) == "item" &&
                      epub::NamespaceOf(child) == epub::kOpfNamespace)) {
      continue;
    }
    if (std::optional<std::string> id = epub::ExactAttributeValue(child, "id")) {
      (literal ? literal_ : namespaced_).Add(i, std::move(*id));
    }
  }
  literal_.Seal();
  namespaced_.Seal();
}

std::optional<ManifestIndex::Item> ManifestIndex::Find(std::string_view id) const {
  // A literal "item" wins over a prefixed one with the same id, even when it comes later.
  std::optional<std::size_t> position = literal_.Find(id, children_);
  if (!position) position = namespaced_.Find(id, children_);
  if (!position) return std::nullopt;
  const xml::Element* element = children_[*position];
  // The resolution of the book's manifest was made from these same child elements.
  const auto& resolved = book_.manifest.items;
  // The element is compared as well as the position, so a resolution that does not line up falls
  // through to the raw href, as does an item of another kind.
  if (*position < resolved.size() && resolved[*position].element == element &&
      resolved[*position].kind == epub::ManifestItem::Kind::kEntry) {
    return Item{element, resolved[*position].relative_name};
  }
  return Item{element, xml::AttributeValue(*element, "href")};
}

}  // namespace lintwick::project
