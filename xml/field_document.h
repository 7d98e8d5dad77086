// The field document: an XML document read into items (name, attributes, text, child items),
// white space between elements dropped, and written one item per line with indentation. Weftpress
// keeps its project fields and its preferences in this form. All text in and out is UTF-8.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lintwick::xml {

// A field document that cannot be read; the message says what is wrong and where.
class FieldDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FieldAttribute {
  std::string name;
  std::string value;  // references decoded
};

class FieldItem;

class FieldDocument {
 public:
  // A document without any item, as an absent preferences file leaves it.
  FieldDocument();
  ~FieldDocument();
  FieldDocument(FieldDocument&&) noexcept;
  FieldDocument& operator=(FieldDocument&&) noexcept;

  // The root item; nullptr for a document without any.
  FieldItem* Root() const;

  // The document's content, private to xml/.
  struct Impl;

 private:
  friend FieldDocument LoadFieldDocument(std::string_view bytes);
  friend std::string SaveFieldDocument(const FieldDocument& document);
  std::unique_ptr<Impl> impl_;
};

// Items belong to their document and live as long as it does.
class FieldItem {
 public:
  FieldItem(const FieldItem&) = delete;
  FieldItem& operator=(const FieldItem&) = delete;

  const std::string& Name() const { return name_; }
  const std::vector<FieldAttribute>& Attributes() const { return attributes_; }
  // Replaces the value of the attribute of that name, or appends the attribute.
  void SetAttribute(std::string_view name, std::string_view value);
  const std::string& Text() const { return text_; }
  void SetText(std::string_view text) { text_ = text; }
  // The child items in document order.
  const std::vector<FieldItem*>& Items() const { return items_; }
  // Appends a new item without attributes, text or children, and returns it.
  FieldItem& AddItem(std::string_view name);

 private:
  friend struct FieldDocument::Impl;
  FieldItem(FieldDocument::Impl& document, std::string_view name)
      : document_(&document), name_(name) {}

  FieldDocument::Impl* document_;
  std::string name_;
  std::vector<FieldAttribute> attributes_;
  std::string text_;
  std::vector<FieldItem*> items_;
};

// Reads a field document. Throws FieldDocumentError for input that is not well-formed XML, for
// an encoding it does not know, for references other than the five predefined entities and
// numeric character references, and beyond the limits of xml/xml_limits.h: more bytes, deeper
// nesting or more elements than a field document may have.
FieldDocument LoadFieldDocument(std::string_view bytes);
// As LoadFieldDocument, from a file; a file that cannot be read throws FieldDocumentError too.
FieldDocument LoadFieldDocumentFile(const std::string& path);

// The bytes of the document: byte-order mark, completed declaration, one item per line indented
// by two blanks per level, CR LF line ends, text and attribute values escaped per UTF-16 unit.
std::string SaveFieldDocument(const FieldDocument& document);

// The last child item of `item` whose name equals `name`, ASCII letters compared without regard
// to case; nullptr when there is none.
FieldItem* ItemByName(const FieldItem& item, std::string_view name);
// The text of ItemByName(item, name), or `default_text` when there is no such item.
std::string ItemText(const FieldItem& item, std::string_view name, std::string_view default_text);

}  // namespace lintwick::xml
