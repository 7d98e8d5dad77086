// The manifest of the opened book indexed once by item id, so that looking up every spine item
// takes linear time, with exactly the matches of a search from the manifest's first child:
// the first child named "item" (letter case ignored) whose "id" equals the id without regard
// to case; failing that, the first "item" of the OPF namespace under another prefix.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "epub/book.h"

namespace lintwick::project {

class ManifestIndex {
 public:
  ManifestIndex(const epub::Book& book, const xml::Element& manifest);

  struct Item {
    const xml::Element* element;
    // The item's name below the content root: what the extraction wrote it as, or its href as
    // written when it names no file of the book.
    std::string name;
  };
  // The item whose id matches; nothing when none does.
  std::optional<Item> Find(std::string_view id) const;

 private:
  struct Candidate {
    std::size_t position;  // among the manifest's child elements
    std::string id;
  };
  // One kind of item: those found by the literal name, or those of the OPF namespace.
  struct Group {
    // (hash of the lower-cased id, position) of the ASCII ids, sorted once all are added: a
    // small index for a book of many items, whose ids are read again from the elements.
    std::vector<std::pair<std::size_t, std::size_t>> ascii;
    std::vector<Candidate> non_ascii;  // ids the fast key cannot fold
    // Every item's position; their ids are read again for the rare id that is not ASCII.
    std::vector<std::size_t> all;
    void Add(std::size_t position, std::string id);
    void Seal();
    std::optional<std::size_t> Find(std::string_view id,
                                    const std::vector<xml::Element*>& children) const;
  };

  const epub::Book& book_;
  std::vector<xml::Element*> children_;
  Group literal_;
  Group namespaced_;
};

}  // namespace lintwick::project
