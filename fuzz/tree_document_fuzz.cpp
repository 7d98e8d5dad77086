// Any bytes parse as a tree document; the lookups and edits run on what was built, and saving is
// stable: the saved bytes, parsed and saved again, give the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/tree_document.h"

namespace {

using namespace lintwick::xml;

void RunLookups(const Element& element) {
  ChildByName(element, "metadata");
  ChildText(element, "dc:title", "No title");
  ElementText(element);
  FindByAttribute(element, "item", "id", "x", true);
  FindByAttribute(element, "rootfile", "media-type", "application/oebps-package+xml", false);
  for (const Element* child : ChildElements(element)) {
    ElementText(*child);
    AttributeValue(*child, "href");
    for (const Attribute& attribute : child->Attributes()) {
      DecodeAttributeValue(attribute.raw_value);
      AttributeValue(*child, attribute.name);
    }
    if (child->Parent() != &element) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TreeDocument document;
  document.Parse(bytes);
  if (const Element* root = document.RootElement()) RunLookups(*root);

  const std::string saved = document.SaveDocument();
  TreeDocument reparsed;
  reparsed.Parse(saved);
  if (reparsed.SaveDocument() != saved) __builtin_trap();

  if (Element* root = document.RootElement()) {
    const std::string value(bytes.substr(0, 24));
    SetChildText(*root, "Homepage", value);
    SetChildText(AppendChild(*root, "node"), "title", value);
    document.SaveDocument();
  }
  return 0;
}
