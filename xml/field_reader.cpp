// Reading a field document. Unlike the tree document, a field document must be well-formed: the
// reader stops at the first fault with a message that tells where it is. Elements are read with
// an explicit stack, never by recursion, and no deeper or more of them than the limits allow.
#include <optional>

#include "platform/unicode.h"
#include "xml/document_type.h"
#include "xml/field_nodes.h"
#include "xml/messages.h"
#include "xml/references.h"
#include "xml/start_tag_scanner.h"
#include "xml/xml_limits.h"

namespace lintwick::xml {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool StartsName(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool ContinuesName(char c) {
  return StartsName(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsAllSpace(std::string_view text) {
  for (const char c : text) {
    if (!IsXmlSpace(c)) return false;
  }
  return true;
}

bool IsAllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

class FieldReader {
 public:
  FieldReader(std::string_view text, FieldDocument::Impl& document)
      : text_(text), document_(document) {}

  void ReadDeclarationIfPresent() {
    if (text_.starts_with("<?xml") && text_.size() > 5 && IsXmlSpace(text_[5])) {
      ReadDeclaration();
    }
  }

  void ReadDocument() {
    ReadDeclarationIfPresent();
    ReadMisc(true);
    if (AtEnd()) Fail(messages::kNoRootElement);
    if (Peek() != '<') Fail(messages::kContentOutsideRoot);
    ReadElements();
    ReadMisc(false);
    if (!AtEnd()) Fail(messages::kContentOutsideRoot);
  }

 private:
  struct OpenItem {
    FieldItem* item;
    std::string text;  // gathered from every run of the item's text, set when it closes
  };

  [[noreturn]] void Fail(std::string_view message) const {
    throw FieldDocumentError(std::string(message) + messages::Where(text_, pos_));
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const {
    if (AtEnd()) Fail(messages::kUnexpectedEnd);
    return text_[pos_];
  }
  bool LookingAt(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
  void Expect(std::string_view s) {
    if (!LookingAt(s))
      Fail(AtEnd() ? std::string(messages::kUnexpectedEnd) : messages::Expected(s));
    pos_ += s.size();
  }
  bool SkipSpace() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsXmlSpace(text_[pos_])) ++pos_;
    return pos_ != start;
  }
  // Moves past `terminator` and returns what came before it.
  std::string_view ReadUntil(std::string_view terminator) {
    const std::size_t found = text_.find(terminator, pos_);
    if (found == std::string_view::npos) {
      pos_ = text_.size();
      Fail(messages::kUnexpectedEnd);
    }
    const std::string_view content = text_.substr(pos_, found - pos_);
    pos_ = found + terminator.size();
    return content;
  }

  std::string_view ReadName() {
    const std::size_t start = pos_;
    if (AtEnd() || !StartsName(text_[pos_])) Fail(messages::kNameExpected);
    while (!AtEnd() && ContinuesName(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // Decodes references; any "&" that does not start one of them is a fault.
  void AppendDecoded(std::string& out, std::size_t start, std::size_t end) {
    const std::string_view raw = text_.substr(start, end - start);
    for (std::size_t i = 0; i < raw.size();) {
      const std::size_t ampersand = raw.find('&', i);
      out.append(raw.substr(i, std::min(ampersand, raw.size()) - i));
      if (ampersand == std::string_view::npos) break;
      const auto reference = ReadReference(raw, ampersand, kMaxCodePoint);
      if (!reference) {
        pos_ = start + ampersand;
        const std::size_t semicolon = raw.find(';', ampersand);
        Fail(messages::UnknownReference(raw.substr(
            ampersand, semicolon == std::string_view::npos ? 1 : semicolon + 1 - ampersand)));
      }
      platform::AppendUtf8(out, reference->code_point);
      i = ampersand + reference->length;
    }
  }

  void ReadDeclaration() {
    pos_ = 5;
    document_.has_declaration = true;
    while (true) {
      const bool spaced = SkipSpace();
      if (LookingAt("?>")) break;
      if (!spaced) Fail(messages::Expected("?>"));
      const std::size_t name_start = pos_;
      const std::string_view name = ReadName();
      SkipSpace();
      Expect("=");
      SkipSpace();
      const char quote = Peek();
      if (quote != '"' && quote != '\'') Fail(messages::Expected("\""));
      ++pos_;
      const std::string_view value = ReadUntil(std::string_view(&quote, 1));
      // Only these three, with values that need no escaping when written back.
      const bool valid = (name == "version" && IsAllOf(value, "0123456789.")) ||
                         (name == "encoding" && IsAllOf(value,
                                                        "abcdefghijklmnopqrstuvwxyz"
                                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                        "0123456789._-")) ||
                         (name == "standalone" && (value == "yes" || value == "no"));
      if (!valid) {
        pos_ = name_start;
        Fail(messages::kBadDeclaration);
      }
      document_.declaration.push_back({std::string(name), std::string(value)});
    }
    pos_ += 2;
  }

  // White space, comments, processing instructions and, before the root, a document type
  // declaration. Only the comments and processing instructions before the root are kept.
  void ReadMisc(bool before_root) {
    while (true) {
      SkipSpace();
      const std::size_t start = pos_;
      if (LookingAt("<!--")) {
        pos_ += 4;
        ReadUntil("-->");
      } else if (LookingAt("<?")) {
        pos_ += 2;
        ReadName();
        ReadUntil("?>");
      } else if (before_root && LookingAt("<!DOCTYPE")) {
        const std::size_t end = DocumentTypeEnd(text_, pos_ + 9);
        if (end == std::string_view::npos) {
          pos_ = text_.size();
          Fail(messages::kUnexpectedEnd);
        }
        pos_ = end;
        continue;
      } else {
        return;
      }
      if (before_root) document_.prolog.emplace_back(text_.substr(start, pos_ - start));
    }
  }

  // Reads the start tag at "<"; returns whether it was an empty-element tag ("/>").
  bool ReadStartTag(FieldItem& item) {
    while (true) {
      const bool spaced = SkipSpace();
      if (LookingAt(">")) {
        ++pos_;
        return false;
      }
      if (LookingAt("/>")) {
        pos_ += 2;
        return true;
      }
      if (!spaced) Fail(AtEnd() ? std::string(messages::kUnexpectedEnd) : messages::Expected(">"));
      const std::size_t name_start = pos_;
      const std::string_view name = ReadName();
      for (const FieldAttribute& attribute : item.Attributes()) {
        if (attribute.name == name) {
          pos_ = name_start;
          Fail(messages::DuplicateAttribute(name));
        }
      }
      SkipSpace();
      Expect("=");
      SkipSpace();
      const char quote = Peek();
      if (quote != '"' && quote != '\'') Fail(messages::Expected("\""));
      const std::size_t value_start = ++pos_;
      const std::string_view raw = ReadUntil(std::string_view(&quote, 1));
      if (const std::size_t less = raw.find('<'); less != std::string_view::npos) {
        pos_ = value_start + less;
        Fail(messages::kLessThanInAttribute);
      }
      std::string value;
      AppendDecoded(value, value_start, value_start + raw.size());
      item.SetAttribute(name, value);
    }
  }

  FieldItem& OpenElement(std::vector<OpenItem>& open) {
    if (open.size() == limits::kMaxDepth) Fail(messages::TooDeep(limits::kMaxDepth));
    if (document_.items.size() == limits::kMaxFieldItems) Fail(messages::TooManyElements());
    ++pos_;  // "<"
    const std::string_view name = ReadName();
    FieldItem& item = open.empty() ? *(document_.root = &document_.NewItem(name))
                                   : open.back().item->AddItem(name);
    if (!ReadStartTag(item)) open.push_back({&item, {}});
    return item;
  }

  // Whether the markup at pos_ starts an element.
  bool AtStartTag() const {
    return LookingAt("<") && pos_ + 1 < text_.size() && text_[pos_ + 1] != '/' &&
           text_[pos_ + 1] != '!' && text_[pos_ + 1] != '?';
  }

  // The end of the text run [start, end) without its last line break and the blanks and tabs
  // after it: the layout that puts a child item on a line of its own.
  std::size_t WithoutLayout(std::size_t start, std::size_t end) const {
    std::size_t at = end;
    while (at > start && (text_[at - 1] == ' ' || text_[at - 1] == '\t')) --at;
    const bool line_feed = at > start && text_[at - 1] == '\n';
    if (line_feed) --at;
    const bool carriage_return = at > start && text_[at - 1] == '\r';
    if (carriage_return) --at;
    return line_feed || carriage_return ? at : end;
  }

  void ReadElements() {
    std::vector<OpenItem> open;
    OpenElement(open);
    while (!open.empty()) {
      OpenItem& current = open.back();
      const std::size_t run_start = pos_;
      const std::size_t less = text_.find('<', pos_);
      pos_ = less == std::string_view::npos ? text_.size() : less;
      const std::size_t run_end = AtStartTag() ? WithoutLayout(run_start, pos_) : pos_;
      if (!IsAllSpace(text_.substr(run_start, run_end - run_start))) {
        AppendDecoded(current.text, run_start, run_end);
      }
      if (AtEnd()) Fail(messages::kUnexpectedEnd);
      if (LookingAt("</")) {
        const std::size_t tag_start = pos_;
        pos_ += 2;
        const std::string_view name = ReadName();
        if (name != current.item->Name()) {
          pos_ = tag_start;
          Fail(messages::EndTagMismatch(current.item->Name(), name));
        }
        SkipSpace();
        Expect(">");
        // CDATA sections are text too, but an item whose text is only white space has none.
        if (!IsAllSpace(current.text)) current.item->SetText(current.text);
        open.pop_back();
      } else if (LookingAt("<!--")) {
        pos_ += 4;
        ReadUntil("-->");
      } else if (LookingAt("<![CDATA[")) {
        pos_ += 9;
        current.text += ReadUntil("]]>");
      } else if (LookingAt("<?")) {
        pos_ += 2;
        ReadName();
        ReadUntil("?>");
      } else if (LookingAt("<!")) {
        Fail(messages::kUnexpectedMarkup);
      } else {
        OpenElement(open);
      }
    }
  }

  std::string_view text_;
  FieldDocument::Impl& document_;
  std::size_t pos_ = 0;
};

std::optional<std::string_view> DeclaredEncoding(const FieldDocument::Impl& document) {
  for (const FieldAttribute& attribute : document.declaration) {
    if (attribute.name == "encoding") return attribute.value;
  }
  return std::nullopt;
}

}  // namespace

// The encoding comes from a byte-order mark, else from the declaration, else UTF-8. The
// declaration is first read in the encoding its first bytes show; when they show nothing, an
// 8-bit code page it names decodes the document again, since those agree with UTF-8 on the
// declaration itself. What the bytes show (a mark, or a declaration in 16-bit units) wins over
// what the declaration names; the document is saved in the encoding the declaration names, with
// that encoding's mark or none, so that what is saved reads back the same.
FieldDocument LoadFieldDocument(std::string_view bytes) {
  if (bytes.size() > limits::kMaxFieldDocumentSize) {
    throw FieldDocumentError(messages::DocumentTooLarge());
  }
  FieldDocument document;
  FieldDocument::Impl& impl = *document.impl_;
  const auto mark = DetectByteOrderMark(bytes);
  const auto sniffed = mark ? std::nullopt : SniffUtf16Declaration(bytes);
  const std::string_view body = mark ? bytes.substr(mark->length) : bytes;
  ByteEncoding encoding = mark ? mark->encoding : sniffed.value_or(ByteEncoding::kUtf8);
  std::string text = DecodeToUtf8(body, encoding);
  FieldDocument::Impl declaration_only;
  FieldReader(text, declaration_only).ReadDeclarationIfPresent();
  if (const auto named = DeclaredEncoding(declaration_only)) {
    const auto known = EncodingFromName(*named);
    if (!known) throw FieldDocumentError(messages::UnsupportedEncoding(*named));
    const bool shown_by_bytes = mark || sniffed;
    // A declaration read in 8-bit units cannot be in UTF-16.
    if (!shown_by_bytes && IsUtf16(*known)) {
      throw FieldDocumentError(messages::EncodingMismatch(*named));
    }
    if (!shown_by_bytes && *known != encoding) {
      encoding = *known;
      text = DecodeToUtf8(body, encoding);
    }
  }
  impl.read_encoding = encoding;
  FieldReader(text, impl).ReadDocument();
  return document;
}

}  // namespace lintwick::xml
