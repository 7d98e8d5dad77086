// Editing a tree document: new elements and element text. What editing writes is kept by the
// document beside the text it was read from.
#include "xml/tree_nodes.h"

namespace lintwick::xml {

namespace {

// The five characters that markup gives meaning to become references; line breaks are kept as
// LF, which saving writes as CR LF like every other line break.
std::string EscapeText(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    switch (const char c = value[i]) {
      case '&':
        escaped.append("&amp;");
        break;
      case '<':
        escaped.append("&lt;");
        break;
      case '>':
        escaped.append("&gt;");
        break;
      case '"':
        escaped.append("&quot;");
        break;
      case '\'':
        escaped.append("&apos;");
        break;
      case '\r':
        escaped += '\n';
        if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string SavedText(std::string_view value) {
  const std::string escaped = EscapeText(value);
  std::string saved;
  saved.reserve(escaped.size());
  for (const char c : escaped) {
    if (c == '\n') saved += '\r';
    saved += c;
  }
  return saved;
}

Element& AppendChild(Element& element, std::string_view name) {
  Element::Impl& parent = element.impl();
  Element::Impl* child = parent.document->elements.New(parent.document, &parent, std::string(name));
  parent.children.push_back({NodeKind::kElement, {}, child});
  return *child;
}

// The node that ElementText reads is the one replaced, so that the child's text reads back as
// the value; white space around a replaced run of character data stays where it was.
void SetChildText(Element& element, std::string_view name, std::string_view value) {
  Element* existing = ChildByName(element, name);
  Element::Impl& child = (existing != nullptr ? *existing : AppendChild(element, name)).impl();
  std::vector<Node>& children = child.children;
  const std::string escaped = EscapeText(value);
  const std::size_t index = OwnTextIndex(child);
  if (index == children.size()) {
    if (!escaped.empty()) {
      children.insert(children.begin(), {NodeKind::kText, child.document->Keep(escaped), nullptr});
    }
    return;
  }
  std::string replacement;
  if (children[index].kind == NodeKind::kText) {
    const std::string_view raw = children[index].raw;
    std::size_t start = 0;
    std::size_t end = raw.size();
    while (IsTrimmed(raw[start])) ++start;  // the run is not blank, so both loops stop inside it
    while (IsTrimmed(raw[end - 1])) --end;
    replacement.append(raw.substr(0, start)).append(escaped).append(raw.substr(end));
  } else {
    replacement = escaped;
  }
  const auto position = children.begin() + static_cast<std::ptrdiff_t>(index);
  if (replacement.empty()) {
    children.erase(position);
  } else {
    *position = {NodeKind::kText, child.document->Keep(std::move(replacement)), nullptr};
  }
}

}  // namespace lintwick::xml
