// The read-only operations on elements: lookups by name and attribute, and element text.
#include "platform/platform.h"
#include "xml/references.h"
#include "xml/tree_nodes.h"

namespace lintwick::xml {

namespace {

// Element text and attribute values decode numeric references only up to U+FFFF.
constexpr char32_t kMaxDecodedReference = 0xFFFF;

// An empty text counts as blank. SetChildText relies on this test: a run that OwnTextIndex picks
// has at least one character that is not trimmed, which stops its trimming loops.
bool IsBlank(std::string_view text) {
  for (const char c : text) {
    if (!IsTrimmed(c)) return false;
  }
  return true;
}

// For a text of blanks only, start meets end and the result is empty. "  ab " gives start 2 and
// end 4, hence "ab".
std::string_view Trim(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && IsTrimmed(text[start])) ++start;
  while (end > start && IsTrimmed(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// The raw text must hold both delimiters, or the length would wrap around. The parser ensures it:
// a section cut off by the end of the text becomes kMarkup instead. "<![CDATA[a]]>" has 13
// characters, and 13 - 9 - 3 leaves 1.
std::string_view CDataContent(std::string_view raw) {
  constexpr std::size_t kOpening = 9;  // "<![CDATA["
  constexpr std::size_t kClosing = 3;  // "]]>"
  return raw.substr(kOpening, raw.size() - kOpening - kClosing);
}

std::string DecodedValue(std::string_view raw) {
  // Without an ampersand there is no reference to decode, so the text is copied as it is.
  if (raw.find('&') == std::string_view::npos) return std::string(raw);
  return DecodeReferences(raw, kMaxDecodedReference);
}

bool HasAttributeValue(const Element::Impl& element, std::string_view attribute_name,
                       std::string_view value) {
  bool found = false;
  bool matches = false;
  ForEachAttribute(element, [&](const AttributeView& attribute) {
    // The scan visits every attribute, so the flag makes the first one of this name decide; a
    // later duplicate cannot turn a mismatch into a match.
    if (found || attribute.name != attribute_name) return;
    found = true;
    matches = platform::EqualIgnoreCase(DecodedValue(attribute.raw_value), value);
  });
  return matches;
}

}  // namespace

// ElementText reads and SetChildText replaces the node chosen here, so a change to the choice
// affects both alike.
std::size_t OwnTextIndex(const Element::Impl& element) {
  for (std::size_t i = 0; i < element.children.size(); ++i) {
    const Node& node = element.children[i];
    // A CDATA section is chosen even when it is empty or blank, unlike a run of character data.
    if (node.kind == NodeKind::kCData) return i;
    if (node.kind == NodeKind::kText && !IsBlank(node.raw)) return i;
  }
  return element.children.size();
}

std::string DecodeAttributeValue(std::string_view raw_value) {
  return DecodedValue(raw_value);
}

Element* ChildByName(const Element& node, std::string_view name) {
  for (const Node& child : node.impl().children) {
    if (child.kind == NodeKind::kElement && platform::EqualIgnoreCase(child.element->name, name)) {
      return child.element;
    }
  }
  return nullptr;
}

Element* FindByAttribute(const Element& node, std::string_view element_name,
                         std::string_view attribute_name, std::string_view value, bool deep) {
  struct Frame {
    const Element::Impl* element;
    std::size_t next_child;
  };
  // The search starts with the children of `node`, so `node` itself is never a result.
  std::vector<Frame> stack{{&node.impl(), 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_child == frame.element->children.size()) {
      stack.pop_back();
      continue;
    }
    // The index moves on before anything is pushed: push_back below may move the frames, after
    // which `frame` must not be used.
    const Node& child = frame.element->children[frame.next_child++];
    if (child.kind != NodeKind::kElement) continue;
    const Element::Impl& element = *child.element;
    if (platform::EqualIgnoreCase(element.name, element_name) &&
        HasAttributeValue(element, attribute_name, value)) {
      return child.element;
    }
    // The child was tested before its own children are queued, which gives document order. When
    // not `deep`, the stack never holds more than the first frame.
    if (deep && !element.children.empty()) stack.push_back({&element, 0});
  }
  return nullptr;
}

std::optional<std::string> FirstAttribute(const Element& element,
                                          const std::function<bool(std::string_view)>& matches) {
  std::optional<std::string> value;
  ForEachAttribute(element.impl(), [&](const AttributeView& attribute) {
    // Once a value is set, `matches` is not called again for the remaining attributes.
    if (!value && matches(attribute.name)) value = DecodedValue(attribute.raw_value);
  });
  return value;
}

std::string AttributeValue(const Element& element, std::string_view name) {
  std::string value;
  bool found = false;
  ForEachAttribute(element.impl(), [&](const AttributeView& attribute) {
    // A flag is needed because an empty value is a valid result: with a="" before A="x", asking
    // for "a" gives "".
    if (found || !platform::EqualIgnoreCase(attribute.name, name)) return;
    found = true;
    value = DecodedValue(attribute.raw_value);
  });
  return value;
}

std::string ElementText(const Element& element) {
  const Element::Impl& self = element.impl();
  const std::size_t index = OwnTextIndex(self);
  if (index == self.children.size()) return {};
  const Node& node = self.children[index];
  // CDATA content skips all the steps below: no trimming, no CR LF, no decoding.
  if (node.kind == NodeKind::kCData) return std::string(CDataContent(node.raw));
  // Trimmed first, line breaks widened next, references decoded last: a line break written as
  // a reference stays a single LF.
  const std::string_view trimmed = Trim(node.raw);
  std::string widened;
  widened.reserve(trimmed.size());
  for (const char c : trimmed) {
    if (c == '\n') {
      widened.append("\r\n");
    } else {
      widened += c;
    }
  }
  // For "a", a line break and "b&#10;", the written break becomes CR LF and the decoded one stays
  // LF.
  return DecodedValue(widened);
}

std::string ShownText(const Element& element) {
  std::string text;
  // Depth-first through an explicit stack: a document may nest deeper than the call stack goes.
  std::vector<std::pair<const Element::Impl*, std::size_t>> stack = {{&element.impl(), 0}};
  while (!stack.empty()) {
    auto& [current, next] = stack.back();
    if (next == current->children.size()) {
      stack.pop_back();
      continue;
    }
    // `current` and `next` refer into the stack, so the index is advanced before emplace_back can
    // move the entries.
    const Node& node = current->children[next++];
    if (node.kind == NodeKind::kElement) {
      stack.emplace_back(node.element, 0);
    } else if (node.kind == NodeKind::kText) {
      // Nothing is put between nodes, so "a<!-- x -->b" reads "ab". Decoding happens before white
      // space is collapsed, so a tab written as a reference is collapsed too.
      text += DecodedValue(node.raw);
    } else if (node.kind == NodeKind::kCData) {
      text += CDataContent(node.raw);
    }
  }
  std::string collapsed;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // A blank is only remembered here and written before the next visible character. Leading
      // white space is dropped because `collapsed` is still empty, trailing because nothing
      // follows it.
      blank = !collapsed.empty();
      continue;
    }
    if (blank) collapsed += ' ';
    blank = false;
    collapsed += c;
  }
  return collapsed;
}

std::string ChildText(const Element& node, std::string_view name, std::string_view default_text) {
  const Element* child = ChildByName(node, name);
  // The default stands in for a missing child only; a child that exists without text gives an
  // empty string.
  return child != nullptr ? ElementText(*child) : std::string(default_text);
}

std::vector<Element*> ChildElements(const Element& element) {
  std::vector<Element*> elements;
  for (const Node& child : element.impl().children) {
    if (child.kind == NodeKind::kElement) elements.push_back(child.element);
  }
  return elements;
}

}  // namespace lintwick::xml
