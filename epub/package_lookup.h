// Lookups in the package document. Each tries the name as written first (prefix included, as
// the tree document compares names); only when that finds nothing does an element match whose
// local name is the same and whose prefix is bound by xmlns declarations to the namespace the
// name belongs to. So books that spell "opf:manifest" or "dcterms-like" prefixes of their own
// are read, and books read by the literal names behave as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/tree_document.h"

namespace lintwick::epub {

inline constexpr std::string_view kOpfNamespace = "http://www.idpf.org/2007/opf";
inline constexpr std::string_view kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";

// The namespace URI bound to the prefix of `element`'s name ("" for none), by the nearest
// xmlns declaration on the element or its ancestors; "" when unbound.
std::string NamespaceOf(const xml::Element& element);
std::string_view LocalName(std::string_view qualified_name);

// The decoded value of the first attribute named exactly `name` (letter case counts), as
// FindByAttribute matches attributes; nothing when there is none.
std::optional<std::string> ExactAttributeValue(const xml::Element& element, std::string_view name);

// ChildByName(parent, name), else the first child element named `local_name` in `ns`.
xml::Element* PackageChild(const xml::Element& parent, std::string_view name,
                           std::string_view local_name, std::string_view ns);
// ChildText(parent, name, default) with the same fallback.
std::string PackageChildText(const xml::Element& parent, std::string_view name,
                             std::string_view local_name, std::string_view ns,
                             std::string_view default_text);

// The child elements of `parent` named exactly `name` when there are any; otherwise those named
// `local_name` in `ns`. Given per index of ChildElements, so that callers keep counting every
// child element: true where the child is one of them.
std::vector<bool> PackageChildrenNamed(const std::vector<xml::Element*>& children,
                                       std::string_view name, std::string_view local_name,
                                       std::string_view ns);

}  // namespace lintwick::epub
