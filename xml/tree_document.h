// The tree document: an XML document kept as it was read, so that saving it gives back the text
// between its tags as it was read (line ends aside), the tags written anew from the elements'
// names and attributes, and new elements written without indentation.
// Lookups compare names as written, prefix included; no namespace is resolved and no DTD entity
// is ever expanded. All text in and out is UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_limits.h"

namespace lintwick::xml {

class Element;

// A tree document nested deeper than its reader allows; the message says where.
class TreeDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Attribute {
  std::string name;
  std::string raw_value;  // as written between the quotes, references not decoded
  char quote = '"';
};

// Elements belong to their document and live as long as it holds them; they are handled by
// reference or pointer only.
class Element {
 public:
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // The name as written, namespace prefix included.
  const std::string& Name() const;
  // The enclosing element; nullptr for a top-level element.
  Element* Parent() const;
  // The attributes in the order written. An element created by AppendChild has none.
  const std::vector<Attribute>& Attributes() const;

  // Implementation details (child nodes, text runs) are private to xml/.
  struct Impl;
  Impl& impl() const;

 private:
  friend class TreeDocument;
  Element() = default;
};

class TreeDocument {
 public:
  // A document holding a single empty root element named "root".
  TreeDocument();
  ~TreeDocument();
  TreeDocument(TreeDocument&&) noexcept;
  TreeDocument& operator=(TreeDocument&&) noexcept;

  // A declaration version="1.0" encoding="utf-8" and an empty root element; saved as UTF-8.
  static TreeDocument NewDocument(std::string_view root_name);

  // Replaces the whole content by the parse of `bytes` (UTF-8 or UTF-16, with or without BOM;
  // UTF-16 without a BOM only with a declaration naming it). CR LF and CR become LF, and one line
  // break directly after the declaration is dropped. A malformed document keeps the elements that
  // could be built, and saves back to what was read. Throws TreeDocumentError, and keeps the
  // content it had, when elements nest deeper than `max_depth` levels, the root element being
  // level 1.
  void Parse(std::string_view bytes, std::size_t max_depth = limits::kAnyDepth);
  void LoadDocument(std::string_view bytes, std::size_t max_depth = limits::kAnyDepth) {
    Parse(bytes, max_depth);
  }

  // The first top-level element; nullptr when there is none.
  Element* RootElement() const;

  // The document's bytes, in the encoding it was read in; line breaks as CR LF. The declaration
  // is written from its attributes (a blank before each, quotes as read) and followed by CR LF;
  // every element as "<name", its attributes likewise, then "/>" when it has no content, else
  // ">", its content and "</name>" (none when the text ended inside it); everything else as it
  // was read. UTF-8 is written without a byte-order mark unless the text's first bytes would read
  // as one.
  std::string SaveDocument() const;

  // The document's content, private to xml/.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// An attribute's raw value with its references decoded as for AttributeValue.
std::string DecodeAttributeValue(std::string_view raw_value);

// The first direct child element whose name equals `name` without regard to case (locale rules).
Element* ChildByName(const Element& node, std::string_view name);
// The first element below `node` in document order (depth-first, pre-order when `deep`, else
// direct children only) whose name equals `element_name` without regard to case, which has an
// attribute named exactly `attribute_name` whose value equals `value` without regard to case.
Element* FindByAttribute(const Element& node, std::string_view element_name,
                         std::string_view attribute_name, std::string_view value, bool deep);
// The decoded value of the first attribute whose name equals `name` without regard to case; "".
std::string AttributeValue(const Element& element, std::string_view name);
// The decoded value of the first attribute whose name `matches`; nothing when there is none.
// Reads the start tag each time and keeps nothing: for the many elements of a large document
// that are each asked once.
std::optional<std::string> FirstAttribute(const Element& element,
                                          const std::function<bool(std::string_view)>& matches);
// The element's own text: first non-blank character-data run (or first CDATA section when it
// comes first), trimmed of codes 0..32, line breaks as CR LF, the five entities and numeric
// references decoded. A CDATA section's content is given as it stands.
std::string ElementText(const Element& element);
std::string ChildText(const Element& node, std::string_view name, std::string_view default_text);
// The text a reader shows of the element: the character data and CDATA sections of the element
// and of every element below it, in document order, references decoded, each run of white space
// made one blank and the ends trimmed.
std::string ShownText(const Element& element);
std::vector<Element*> ChildElements(const Element& element);

// A value given to SetChildText as SaveDocument writes it: the five markup characters as
// references, every line break as CR LF. For writers of large documents made only of new
// elements, which can then skip building the tree.
std::string SavedText(std::string_view value);

Element& AppendChild(Element& element, std::string_view name);
// Integers and booleans are given as their text ("-12", "true", "false").
void SetChildText(Element& element, std::string_view name, std::string_view value);

}  // namespace lintwick::xml
