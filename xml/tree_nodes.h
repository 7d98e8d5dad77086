// The inside of a tree document, shared by the files of xml/ that parse, save, search and edit
// it. Everything read is a slice of the document's decoded text, so that saving can give back
// exactly what was read and parsing allocates little beyond the elements themselves.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/arena.h"
#include "xml/start_tag_scanner.h"
#include "xml/text_encoding.h"
#include "xml/tree_document.h"

namespace lintwick::xml {

enum class NodeKind : std::uint8_t {
  kElement,
  kText,   // character data, references as written
  kCData,  // "<![CDATA[" ... "]]>"
  // Comments, processing instructions, document type declarations, stray end tags and markup
  // cut off by the end of the text: kept as written, no meaning to the lookups.
  kMarkup,
};

struct Node {
  NodeKind kind;
  std::string_view raw;    // the node as written; unused for elements
  Element::Impl* element;  // elements only
};

struct Element::Impl : Element {
  Impl(TreeDocument::Impl* owner, Impl* parent_element, std::string element_name)
      : name(std::move(element_name)), parent(parent_element), document(owner) {}

  bool IsCreated() const { return start_tag.empty(); }

  std::string name;
  // As read, "<name ...>" or "<name .../>", for its attributes; empty for an element created by
  // AppendChild.
  std::string_view start_tag;
  // The text ended inside the element. It is written without an end tag, since its content may
  // end in markup that the text cut off, which would take the end tag in.
  bool open_at_end = false;
  std::vector<Node> children;
  Impl* parent;  // the document's node for a top-level element; nullptr for that node
  TreeDocument::Impl* document;
  // Built on the first call of Attributes(): most elements are never asked for the list.
  mutable std::unique_ptr<std::vector<Attribute>> attributes;
};

struct DeclarationAttribute {
  std::string_view name;
  std::string_view value;
  char quote;
};

struct TreeDocument::Impl {
  Impl() : document_node(elements.New(this, nullptr, std::string())) {}

  // Keeps `text` for as long as the document lives and returns a view of it.
  std::string_view Keep(std::string text) { return kept_text.emplace_back(std::move(text)); }

  std::string text;                   // the document decoded to UTF-8, line ends as LF
  std::deque<std::string> kept_text;  // text written by editing; deque never moves its items
  Arena<Element::Impl> elements;
  Element::Impl* document_node;  // holds the top-level nodes
  bool has_declaration = false;
  std::vector<DeclarationAttribute> declaration;
  ByteEncoding encoding = ByteEncoding::kUtf8;
  bool has_byte_order_mark = false;
};

// Calls on_attribute(AttributeView) for each attribute of the element, in order.
template <class OnAttribute>
void ForEachAttribute(const Element::Impl& element, OnAttribute&& on_attribute) {
  if (!element.IsCreated()) ScanStartTag(element.start_tag, 0, on_attribute);
}

// Parses `bytes` into the empty document `document`.
void ParseTree(std::string_view bytes, std::size_t max_depth, TreeDocument::Impl& document);
std::string SaveTree(const TreeDocument::Impl& document);

// Whether the byte is trimmed from element text: codes 0 to 32.
inline bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The index among element.children of the node that holds the element's own text: the first
// character data run that is not only trimmed characters, or the first CDATA section when it
// comes first; children.size() when there is neither.
std::size_t OwnTextIndex(const Element::Impl& element);

}  // namespace lintwick::xml
