// What META-INF/encryption.xml says of a book's resources. Publishing tools obfuscate the fonts
// they embed, with the IDPF algorithm or Adobe's: the first bytes XORed with a key made from the
// book's identifier, which every reading system undoes, and so does extraction. Anything listed
// with another algorithm is encrypted content (DRM), which no key of ours opens.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "xml/tree_document.h"

namespace lintwick::epub {

class EpubArchive;

inline constexpr std::string_view kEncryptionEntry = "META-INF/encryption.xml";
inline constexpr std::string_view kIdpfObfuscation = "http://www.idpf.org/2008/embedding";
inline constexpr std::string_view kAdobeObfuscation = "http://ns.adobe.com/pdf/enc#RC";

enum class Protection { kNone, kIdpfObfuscation, kAdobeObfuscation, kEncrypted };

// The leading bytes of an entry to XOR with a key, repeated, to get the original back.
struct Deobfuscation {
  std::string_view key;
  std::size_t length = 0;
};

class Encryption {
 public:
  Protection Of(std::string_view entry_name) const;
  // How to undo the entry's obfuscation; nothing when it is not an obfuscated font whose key the
  // book gives.
  std::optional<Deobfuscation> DeobfuscationOf(std::string_view entry_name) const;

 private:
  friend Encryption ReadEncryption(const EpubArchive& archive, const xml::Element* package_root);
  // The first listing of each entry, by entry name.
  std::unordered_map<std::string, Protection> entries_;
  std::string idpf_key_;   // SHA-1 of the unique identifier, white space removed
  std::string adobe_key_;  // the 16 bytes of the identifier's UUID; "" when it has none
};

// The book's encryption.xml read, with the keys made from the package's identifiers; an empty
// Encryption when the book has none. Throws platform::DetailedError when it cannot be read.
Encryption ReadEncryption(const EpubArchive& archive, const xml::Element* package_root);

}  // namespace lintwick::epub
