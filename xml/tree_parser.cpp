// Reading a tree document. What is not well-formed is kept as written, so that saving gives back
// the text between the tags as it was read; only nesting beyond the depth asked for fails. The
// parser works on the decoded text with an explicit stack of open elements, never by recursion.
#include <cstring>
#include <optional>
#include <unordered_map>

#include "xml/document_type.h"
#include "xml/messages.h"
#include "xml/tree_nodes.h"

namespace lintwick::xml {

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

bool StartsName(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// CR LF and a lone CR become LF.
void NormalizeLineEnds(std::string& text) {
  std::size_t out = text.find('\r');
  if (out == std::string::npos) return;
  for (std::size_t i = out; i < text.size(); ++i) {
    if (text[i] != '\r') {
      text[out++] = text[i];
      continue;
    }
    text[out++] = '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  text.resize(out);
}

struct Declaration {
  std::size_t end;  // just past "?>"
  std::vector<DeclarationAttribute> attributes;
};

// The declaration at the very start of the text. Its attributes are read leniently: text that is
// not `name = "value"` is passed over, and a value whose closing quote is missing runs to "?>".
std::optional<Declaration> ReadDeclaration(std::string_view text) {
  if (!text.starts_with("<?xml") || text.size() < 7) return std::nullopt;
  if (!IsXmlSpace(text[5]) && !text.substr(5).starts_with("?>")) return std::nullopt;
  const std::size_t close = text.find("?>", 5);
  if (close == kNotFound) return std::nullopt;
  const std::string_view body = text.substr(5, close - 5);
  Declaration declaration{close + 2, {}};
  std::size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && IsXmlSpace(body[i])) ++i;
    const std::size_t name_start = i;
    while (i < body.size() && !IsXmlSpace(body[i]) && body[i] != '=') ++i;
    if (i == name_start) {
      ++i;
      continue;
    }
    const std::string_view name = body.substr(name_start, i - name_start);
    while (i < body.size() && IsXmlSpace(body[i])) ++i;
    if (i >= body.size() || body[i] != '=') continue;
    ++i;
    while (i < body.size() && IsXmlSpace(body[i])) ++i;
    if (i >= body.size() || (body[i] != '"' && body[i] != '\'')) continue;
    const char quote = body[i];
    const std::size_t value_end = std::min(body.find(quote, i + 1), body.size());
    declaration.attributes.push_back({name, body.substr(i + 1, value_end - i - 1), quote});
    i = value_end + 1;
  }
  return declaration;
}

struct DecodedDocument {
  std::string text;
  ByteEncoding encoding;
  bool has_byte_order_mark;
};

// The encoding comes from a byte-order mark, else from the declaration; a declaration can only
// name UTF-16 when it is itself written in 16-bit units, so only then is it consulted.
DecodedDocument Decode(std::string_view bytes) {
  if (const auto mark = DetectByteOrderMark(bytes)) {
    return {DecodeToUtf8(bytes.substr(mark->length), mark->encoding), mark->encoding, true};
  }
  if (const auto utf16 = SniffUtf16Declaration(bytes)) {
    std::string text = DecodeToUtf8(bytes, *utf16);
    if (const auto declaration = ReadDeclaration(text)) {
      for (const DeclarationAttribute& attribute : declaration->attributes) {
        if (attribute.name != "encoding") continue;
        const auto named = EncodingFromName(attribute.value);
        if (named && IsUtf16(*named)) return {std::move(text), *utf16, false};
      }
    }
  }
  return {std::string(bytes), ByteEncoding::kUtf8, false};
}

class TreeParser {
 public:
  TreeParser(TreeDocument::Impl& document, std::size_t max_depth)
      : document_(document), text_(document.text), max_depth_(max_depth) {}

  void Run(std::size_t pos) {
    open_.push_back({document_.document_node, 0});
    while (pos < text_.size()) {
      if (StartsMarkup(pos)) {
        pos = ReadMarkup(pos);
      } else {
        const std::size_t end = NextMarkup(pos + 1);
        AddNode(NodeKind::kText, pos, end);
        pos = end;
      }
    }
    while (open_.size() > 1) {
      open_.back().element->open_at_end = true;
      CloseInnermost();
    }
    document_.document_node->children.assign(scratch_.begin(), scratch_.end());
  }

 private:
  struct OpenElement {
    Element::Impl* element;
    std::size_t first_child;  // in scratch_
  };

  bool StartsMarkup(std::size_t pos) const {
    if (text_[pos] != '<' || pos + 1 >= text_.size()) return false;
    const char next = text_[pos + 1];
    return next == '?' || next == '!' || next == '/' || StartsName(next);
  }

  // A "<" that starts no markup is character data.
  std::size_t NextMarkup(std::size_t from) const {
    while (from < text_.size()) {
      const void* found = std::memchr(text_.data() + from, '<', text_.size() - from);
      if (found == nullptr) break;
      const auto pos = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
      if (StartsMarkup(pos)) return pos;
      from = pos + 1;
    }
    return text_.size();
  }

  std::size_t EndAfter(std::string_view terminator, std::size_t from) const {
    const std::size_t found = text_.find(terminator, from);
    return found == kNotFound ? kNotFound : found + terminator.size();
  }

  std::size_t ReadMarkup(std::size_t pos) {
    const std::string_view rest = text_.substr(pos);
    NodeKind kind = NodeKind::kMarkup;
    std::size_t end = kNotFound;
    if (rest[1] == '/') return ReadEndTag(pos);
    if (rest[1] == '?') {
      end = EndAfter("?>", pos + 2);
    } else if (rest.starts_with("<!--")) {
      end = EndAfter("-->", pos + 4);
    } else if (rest.starts_with("<![CDATA[")) {
      end = EndAfter("]]>", pos + 9);
      kind = NodeKind::kCData;
    } else if (rest.starts_with("<!DOCTYPE")) {
      end = DocumentTypeEnd(text_, pos + 9);
    } else if (rest[1] == '!') {
      end = EndAfter(">", pos + 2);
    } else {
      return ReadStartTag(pos);
    }
    return AddMarkup(kind, pos, end);
  }

  // Markup that the text ends inside of is kept as written, up to the end of the text.
  std::size_t AddMarkup(NodeKind kind, std::size_t pos, std::size_t end) {
    if (end == kNotFound) {
      AddNode(NodeKind::kMarkup, pos, text_.size());
      return text_.size();
    }
    AddNode(kind, pos, end);
    return end;
  }

  std::size_t ReadStartTag(std::size_t pos) {
    const StartTagExtent extent = ScanStartTag(text_, pos, [](const AttributeView&) {});
    if (extent.end == kNotFound) return AddMarkup(NodeKind::kMarkup, pos, kNotFound);
    // open_ holds the document's node above the open elements.
    if (open_.size() > max_depth_) {
      throw TreeDocumentError(messages::TooDeep(max_depth_) + messages::Where(text_, pos));
    }
    const std::string_view name = text_.substr(pos + 1, extent.name_end - pos - 1);
    Element::Impl* element =
        document_.elements.New(&document_, open_.back().element, std::string(name));
    element->start_tag = text_.substr(pos, extent.end - pos);
    scratch_.push_back({NodeKind::kElement, {}, element});
    if (!extent.self_closing) {
      open_.push_back({element, scratch_.size()});
      ++open_names_[name];
    }
    return extent.end;
  }

  // An end tag closes the innermost open element of its name, and with it every element opened
  // inside that one and left unclosed. An end tag that matches no open element is kept as
  // written and closes nothing.
  std::size_t ReadEndTag(std::size_t pos) {
    const std::size_t close = text_.find('>', pos + 2);
    if (close == kNotFound) return AddMarkup(NodeKind::kMarkup, pos, kNotFound);
    std::size_t name_end = pos + 2;
    while (name_end < close && !IsXmlSpace(text_[name_end])) ++name_end;
    const std::string_view name = text_.substr(pos + 2, name_end - pos - 2);
    if (!open_names_.contains(name)) return AddMarkup(NodeKind::kMarkup, pos, close + 1);
    while (open_.back().element->name != name) CloseInnermost();
    CloseInnermost();
    return close + 1;
  }

  void CloseInnermost() {
    const OpenElement innermost = open_.back();
    open_.pop_back();
    Element::Impl& element = *innermost.element;
    element.children.assign(scratch_.begin() + static_cast<std::ptrdiff_t>(innermost.first_child),
                            scratch_.end());
    scratch_.resize(innermost.first_child);
    const auto count = open_names_.find(element.name);
    if (--count->second == 0) open_names_.erase(count);
  }

  void AddNode(NodeKind kind, std::size_t start, std::size_t end) {
    scratch_.push_back({kind, text_.substr(start, end - start), nullptr});
  }

  TreeDocument::Impl& document_;
  std::string_view text_;
  std::size_t max_depth_;
  std::vector<OpenElement> open_;  // the document's node first, the innermost element last
  // The children of every open element, each element's after its parent's; each list moves
  // into its element, sized exactly, when the element closes.
  std::vector<Node> scratch_;
  // How many open elements bear each name, so that an end tag finds out in constant time
  // whether it closes anything.
  std::unordered_map<std::string_view, std::uint32_t> open_names_;
};

}  // namespace

void ParseTree(std::string_view bytes, std::size_t max_depth, TreeDocument::Impl& document) {
  DecodedDocument decoded = Decode(bytes);
  document.text = std::move(decoded.text);
  NormalizeLineEnds(document.text);
  document.encoding = decoded.encoding;
  document.has_byte_order_mark = decoded.has_byte_order_mark;
  const std::string_view text = document.text;
  std::size_t pos = 0;
  if (auto declaration = ReadDeclaration(text)) {
    document.has_declaration = true;
    document.declaration = std::move(declaration->attributes);
    pos = declaration->end;
    // The writer puts a line break after the declaration; reading takes it away again.
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  TreeParser(document, max_depth).Run(pos);
}

}  // namespace lintwick::xml
