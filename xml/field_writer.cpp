// Saving a field document: a byte-order mark, the completed declaration, then one item per line,
// indented by two blanks per level, every line ended by CR LF. Text and attribute values are
// written in ASCII, everything else as character references, one per UTF-16 code unit. The walk
// over the items keeps its own stack, so any depth of nesting saves in constant stack space.
#include <optional>

#include "platform/unicode.h"
#include "xml/field_nodes.h"

namespace lintwick::xml {

namespace {

void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.append("&#x");
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
  out += ';';
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char16_t unit : platform::Utf8ToUtf16(text)) {
    switch (unit) {
      case u'&':
        out.append("&amp;");
        break;
      case u'<':
        out.append("&lt;");
        break;
      case u'>':
        out.append("&gt;");
        break;
      case u'"':
        out.append("&quot;");
        break;
      case u'\'':
        out.append("&apos;");
        break;
      default:
        if (unit == u'\t' || unit == u'\n' || unit == u'\r' || (unit >= 32 && unit <= 127)) {
          out += static_cast<char>(unit);
        } else {
          AppendHex(out, unit, unit <= 0xFF ? 2 : 4);
        }
    }
  }
}

std::optional<std::string_view> DeclarationValue(const FieldDocument::Impl& document,
                                                 std::string_view name) {
  for (const FieldAttribute& attribute : document.declaration) {
    if (attribute.name == name) return attribute.value;
  }
  return std::nullopt;
}

void AppendIndent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void AppendStartTag(std::string& out, const FieldItem& item) {
  out += '<';
  out.append(item.Name());
  for (const FieldAttribute& attribute : item.Attributes()) {
    out += ' ';
    out.append(attribute.name);
    out.append("=\"");
    AppendEscaped(out, attribute.value);
    out += '"';
  }
}

// An item with child items is written as its start tag and its text on one line, each child on
// a line of its own below, and its end tag on a line of its own; the reader takes the line break
// and indentation before a child item for layout, not text.
void WriteItems(std::string& out, const FieldItem& root) {
  struct Frame {
    const FieldItem* item;
    std::size_t next_child;
    int depth;
  };
  std::vector<Frame> stack;
  const auto open = [&](const FieldItem& item, int depth) {
    AppendIndent(out, depth);
    AppendStartTag(out, item);
    if (item.Items().empty() && item.Text().empty()) {
      out.append("/>\r\n");
      return;
    }
    out += '>';
    AppendEscaped(out, item.Text());
    if (item.Items().empty()) {
      out.append("</").append(item.Name()).append(">\r\n");
      return;
    }
    out.append("\r\n");
    stack.push_back({&item, 0, depth});
  };
  open(root, 0);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_child < frame.item->Items().size()) {
      const FieldItem& child = *frame.item->Items()[frame.next_child++];
      open(child, frame.depth + 1);
      continue;
    }
    AppendIndent(out, frame.depth);
    out.append("</").append(frame.item->Name()).append(">\r\n");
    stack.pop_back();
  }
}

}  // namespace

std::string SaveFieldDocument(const FieldDocument& document) {
  const FieldDocument::Impl& impl = *document.impl_;
  // A document is read in an 8-bit code page only when its declaration names it.
  const std::string_view encoding_name =
      DeclarationValue(impl, "encoding").value_or(IsUtf16(impl.read_encoding) ? "utf-16" : "utf-8");
  const ByteEncoding encoding = EncodingFromName(encoding_name).value_or(impl.read_encoding);
  std::string text = "<?xml version=\"";
  text.append(DeclarationValue(impl, "version").value_or("1.0"));
  text.append("\" encoding=\"").append(encoding_name).append("\" standalone=\"");
  text.append(DeclarationValue(impl, "standalone") == "yes" ? "yes" : "no");
  text.append("\"?>\r\n");
  for (const std::string& comment_or_instruction : impl.prolog) {
    text.append(comment_or_instruction).append("\r\n");
  }
  if (impl.root != nullptr) WriteItems(text, *impl.root);
  std::string bytes(ByteOrderMarkOf(encoding));
  bytes += EncodeFromUtf8(text, encoding);
  return bytes;
}

}  // namespace lintwick::xml
