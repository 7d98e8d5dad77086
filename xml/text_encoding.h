// The byte encodings in which XML documents are read and saved, and the conversions between them
// and the UTF-8 text that the documents keep.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lintwick::xml {

enum class ByteEncoding { kUtf8, kUtf16Le, kUtf16Be, kLatin1, kWindows1252 };

struct ByteOrderMark {
  ByteEncoding encoding;
  std::size_t length;
};

// The byte-order mark at the start of `bytes` (UTF-8, UTF-16 LE or BE), if any.
std::optional<ByteOrderMark> DetectByteOrderMark(std::string_view bytes);
// The bytes of the byte-order mark of `encoding`; "" for the single-byte encodings.
std::string_view ByteOrderMarkOf(ByteEncoding encoding);
// "<?" written in 16-bit units without a byte-order mark: the start of a UTF-16 declaration.
std::optional<ByteEncoding> SniffUtf16Declaration(std::string_view bytes);
// The encoding an XML `encoding` name stands for, letter case ignored; nullopt when unknown.
std::optional<ByteEncoding> EncodingFromName(std::string_view name);
bool IsUtf16(ByteEncoding encoding);

// Bytes in `encoding` to UTF-8. UTF-8 is taken as it is; in UTF-16 an odd last byte is dropped
// and unpaired surrogates become U+FFFD.
std::string DecodeToUtf8(std::string_view bytes, ByteEncoding encoding);
// UTF-8 text to bytes in `encoding`, without a byte-order mark. Characters that a single-byte
// encoding cannot hold become "?".
std::string EncodeFromUtf8(std::string_view text, ByteEncoding encoding);

}  // namespace lintwick::xml
