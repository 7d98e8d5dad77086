/*
 * Finds elements by the name as written and, failing that, by local name plus namespace.
 * PackageChild and PackageChildrenNamed both take these two steps and share InNamespace for the
 * second, while PackageChildText builds on PackageChild. One literal match is enough to keep the
 * second step from running. Nothing is cached: a namespace is worked out on demand by walking from
 * the element up through its ancestors.
 */
#include "epub/package_lookup.h"

namespace lintwick::epub {

namespace {

std::string_view PrefixOf(std::string_view qualified_name) {
  const std::size_t colon = qualified_name.find(':');
  return colon == std::string_view::npos ? std::string_view() : qualified_name.substr(0, colon);
}

// The local name is compared first, so the walk up the tree in NamespaceOf happens just for
// elements that could still match.
bool InNamespace(const xml::Element& element, std::string_view local_name, std::string_view ns) {
  return LocalName(element.Name()) == local_name && NamespaceOf(element) == ns;
}

}  // namespace

std::string_view LocalName(std::string_view qualified_name) {
  const std::size_t colon = qualified_name.find(':');
  return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

std::string NamespaceOf(const xml::Element& element) {
  const std::string_view prefix = PrefixOf(element.Name());
  // XML binds this prefix without any declaration, so the walk below could find nothing for it.
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  const std::string declaration =
      prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  // Starting at the element itself lets an inner declaration win over an outer one. For
  // "opf:manifest" the attribute sought is "xmlns:opf"; for a plain "manifest" it is "xmlns".
  for (const xml::Element* scope = &element; scope != nullptr; scope = scope->Parent()) {
    for (const xml::Attribute& attribute : scope->Attributes()) {
      if (attribute.name == declaration) return xml::AttributeValue(*scope, declaration);
    }
  }
  return "";
}

std::optional<std::string> ExactAttributeValue(const xml::Element& element, std::string_view name) {
  return xml::FirstAttribute(element,
                             [&](std::string_view attribute) { return attribute == name; });
}

xml::Element* PackageChild(const xml::Element& parent, std::string_view name,
                           std::string_view local_name, std::string_view ns) {
  if (xml::Element* literal = xml::ChildByName(parent, name)) return literal;
  for (xml::Element* child : xml::ChildElements(parent)) {
    if (InNamespace(*child, local_name, ns)) return child;
  }
  return nullptr;
}

std::string PackageChildText(const xml::Element& parent, std::string_view name,
                             std::string_view local_name, std::string_view ns,
                             std::string_view default_text) {
  const xml::Element* child = PackageChild(parent, name, local_name, ns);
  return child == nullptr ? std::string(default_text) : xml::ElementText(*child);
}

std::vector<bool> PackageChildrenNamed(const std::vector<xml::Element*>& children,
                                       std::string_view name, std::string_view local_name,
                                       std::string_view ns) {
  std::vector<bool> selected(children.size(), false);
  bool any_literal = false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    selected[i] = children[i]->Name() == name;
    any_literal = any_literal || selected[i];
  }
  // Here every flag is still false, so this pass can overwrite them all.
  if (!any_literal) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      selected[i] = InNamespace(*children[i], local_name, ns);
    }
  }
  return selected;
}

}  // namespace lintwick::epub
