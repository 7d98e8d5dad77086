// Saving a tree document: tags are written anew from each element's name and attributes, and
// everything between them as it was read, line breaks as CR LF; elements created by editing are
// written without any indentation. The walk over the elements keeps its own stack, so any depth
// of nesting saves in constant stack space.
#include "xml/tree_nodes.h"

namespace lintwick::xml {

namespace {

void AppendWithCrLf(std::string& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', from)) {
    out.append(text.substr(from, lf - from));
    out.append("\r\n");
    from = lf + 1;
  }
  out.append(text.substr(from));
}

void WriteDeclaration(std::string& out, const std::vector<DeclarationAttribute>& attributes) {
  out.append("<?xml");
  for (const DeclarationAttribute& attribute : attributes) {
    out += ' ';
    AppendWithCrLf(out, attribute.name);
    out += '=';
    out += attribute.quote;
    AppendWithCrLf(out, attribute.value);
    out += attribute.quote;
  }
  out.append("?>\r\n");
}

// An unquoted value is written in double quotes; when it holds the quote it is written in, it
// takes the other, or failing that the quote becomes a reference, which lookups decode.
void WriteAttributeValue(std::string& out, const AttributeView& attribute) {
  const std::string_view value = attribute.raw_value;
  char quote = attribute.quote;
  const char other = quote == '"' ? '\'' : '"';
  if (value.find(quote) != std::string_view::npos && value.find(other) == std::string_view::npos) {
    quote = other;
  }
  out += quote;
  std::size_t from = 0;
  for (std::size_t at = value.find(quote); at != std::string_view::npos;
       at = value.find(quote, from)) {
    AppendWithCrLf(out, value.substr(from, at - from));
    out.append(quote == '"' ? "&quot;" : "&apos;");
    from = at + 1;
  }
  AppendWithCrLf(out, value.substr(from));
  out += quote;
}

// "<", the name, each attribute after a blank as name="value", then `close`.
void WriteTag(std::string& out, const Element::Impl& element, std::string_view close) {
  out += '<';
  out.append(element.name);
  ForEachAttribute(element, [&](const AttributeView& attribute) {
    out += ' ';
    AppendWithCrLf(out, attribute.name);
    out += '=';
    WriteAttributeValue(out, attribute);
  });
  out.append(close);
}

void WriteEndTag(std::string& out, const Element::Impl& element) {
  if (!element.open_at_end) out.append("</").append(element.name).append(">");
}

void WriteNodes(std::string& out, const Element::Impl& document_node) {
  struct Frame {
    const Element::Impl* element;
    std::size_t next_child;
  };
  std::vector<Frame> stack{{&document_node, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_child == frame.element->children.size()) {
      if (frame.element != &document_node) WriteEndTag(out, *frame.element);
      stack.pop_back();
      continue;
    }
    const Node& node = frame.element->children[frame.next_child++];
    if (node.kind != NodeKind::kElement) {
      AppendWithCrLf(out, node.raw);
    } else if (node.element->children.empty()) {
      WriteTag(out, *node.element, "/>");
    } else {
      WriteTag(out, *node.element, ">");
      stack.push_back({node.element, 0});
    }
  }
}

}  // namespace

std::string SaveTree(const TreeDocument::Impl& document) {
  std::string out;
  out.reserve(document.text.size() + document.text.size() / 16 + 64);
  if (document.has_declaration) WriteDeclaration(out, document.declaration);
  WriteNodes(out, *document.document_node);
  if (!IsUtf16(document.encoding)) {
    // UTF-8 is written without a byte-order mark. Only when the document was read with one can
    // its text begin with bytes that reading would take for a mark or for a declaration in
    // UTF-16; the mark then stays, so that the text reads back as it was.
    if (document.has_byte_order_mark && (DetectByteOrderMark(out) || SniffUtf16Declaration(out))) {
      out.insert(0, ByteOrderMarkOf(ByteEncoding::kUtf8));
    }
    return out;
  }
  std::string bytes(document.has_byte_order_mark ? ByteOrderMarkOf(document.encoding) : "");
  bytes += EncodeFromUtf8(out, document.encoding);
  return bytes;
}

}  // namespace lintwick::xml
