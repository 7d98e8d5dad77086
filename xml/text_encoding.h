// The byte encodings in which XML documents are read and saved, and the conversions between them
// and the UTF-8 text that the documents keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintwick::xml {

// An encoding by its Windows code page identifier: UTF-8, UTF-16 in either byte order, and the
// 8-bit code pages windows-1250 to windows-1258 (1250 to 1258) and ISO-8859-n (28590 + n, for n
// from 1 to 9, 13 and 15).
enum class ByteEncoding : std::uint16_t {
  kUtf16Le = 1200,
  kUtf16Be = 1201,
  kLatin1 = 28591,
  kUtf8 = 65001,
};

struct ByteOrderMark {
  ByteEncoding encoding;
  std::size_t length;
};

// The byte-order mark at the start of `bytes` (UTF-8, UTF-16 LE or BE), if any.
std::optional<ByteOrderMark> DetectByteOrderMark(std::string_view bytes);
// The bytes of the byte-order mark of `encoding`; "" for the 8-bit code pages.
std::string_view ByteOrderMarkOf(ByteEncoding encoding);
// "<?" written in 16-bit units without a byte-order mark: the start of a UTF-16 declaration.
std::optional<ByteEncoding> SniffUtf16Declaration(std::string_view bytes);
// The encoding an XML `encoding` name stands for, letter case ignored; nullopt when the name is
// unknown or the system lacks its code page.
std::optional<ByteEncoding> EncodingFromName(std::string_view name);
bool IsUtf16(ByteEncoding encoding);

// Bytes in `encoding` to UTF-8. UTF-8 is taken as it is; in UTF-16 an odd last byte is dropped
// and unpaired surrogates become U+FFFD.
std::string DecodeToUtf8(std::string_view bytes, ByteEncoding encoding);
// UTF-8 text to bytes in `encoding`, without a byte-order mark. Characters that an 8-bit code
// page cannot hold become "?".
std::string EncodeFromUtf8(std::string_view text, ByteEncoding encoding);

}  // namespace lintwick::xml
