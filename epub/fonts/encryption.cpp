#include "epub/fonts/encryption.h"

#include <stdexcept>

#include "epub/zip/epub_archive.h"
#include "epub/manifest_resolution.h"
#include "epub/messages.h"
#include "epub/package_lookup.h"
#include "epub/fonts/sha1.h"
#include "platform/detailed_error.h"
#include "platform/unicode.h"
#include "xml/xml_limits.h"

namespace lintwick::epub {

namespace {

// Far above any real list of a book's resources.
constexpr std::uint64_t kEncryptionSizeLimit = 16ull << 20;
// How many leading bytes each algorithm obfuscates.
constexpr std::size_t kIdpfObfuscatedLength = 1040;
constexpr std::size_t kAdobeObfuscatedLength = 1024;

[[noreturn]] void ThrowUnreadable(const std::string& cause) {
  throw platform::DetailedError(messages::kInvalidEpubFormat,
                                messages::EncryptionUnreadable(cause));
}

// Looks at direct children and compares names without their prefix; the first match wins.
const xml::Element* ChildNamed(const xml::Element& parent, std::string_view local_name) {
  for (const xml::Element* child : xml::ChildElements(parent)) {
    if (LocalName(child->Name()) == local_name) return child;
  }
  return nullptr;
}

// Compares exactly, so an element without an Algorithm attribute ends up as kEncrypted, like one
// with an unknown algorithm.
Protection ProtectionFor(std::string_view algorithm) {
  if (algorithm == kIdpfObfuscation) return Protection::kIdpfObfuscation;
  if (algorithm == kAdobeObfuscation) return Protection::kAdobeObfuscation;
  return Protection::kEncrypted;
}

// The package's dc:identifier elements' texts, the unique identifier (the one whose id the
// package element's unique-identifier names) first.
std::vector<std::string> Identifiers(const xml::Element* package_root) {
  std::vector<std::string> identifiers;
  if (package_root == nullptr) return identifiers;
  const xml::Element* metadata = PackageChild(*package_root, "metadata", "metadata", kOpfNamespace);
  if (metadata == nullptr) return identifiers;
  const std::string unique = ExactAttributeValue(*package_root, "unique-identifier").value_or("");
  for (const xml::Element* child : xml::ChildElements(*metadata)) {
    if (LocalName(child->Name()) != "identifier") continue;
    std::string text = xml::ElementText(*child);
    const bool is_unique = !unique.empty() && ExactAttributeValue(*child, "id") == unique;
    // Inserting at the front moves the unique identifier ahead of those already read, and the
    // others keep document order: a, b, unique, c becomes unique, a, b, c.
    identifiers.insert(is_unique ? identifiers.begin() : identifiers.end(), std::move(text));
  }
  return identifiers;
}

std::string WithoutWhiteSpace(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') result += c;
  }
  return result;
}

// The 16 bytes of a "urn:uuid:" identifier's hex digits; "" for any other identifier.
std::string UuidBytes(std::string_view identifier) {
  constexpr std::string_view kPrefix = "urn:uuid:";
  if (identifier.size() < kPrefix.size() ||
      !platform::AsciiEqualIgnoreCase(identifier.substr(0, kPrefix.size()), kPrefix)) {
    return "";
  }
  std::string digits;
  for (const char c : identifier.substr(kPrefix.size())) {
    // Skips whatever is no hex digit, such as the hyphens between a UUID's groups.
    if (platform::HexDigitValue(c) >= 0) digits += c;
  }
  // A UUID has 128 bits, which is 32 digits of 4 bits; any other count gives no key.
  if (digits.size() != 32) return "";
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    // Two digits make a byte, the high half first: "4f" gives 4 << 4 | 15, which is 0x4f.
    bytes += static_cast<char>(platform::HexDigitValue(digits[i]) << 4 |
                               platform::HexDigitValue(digits[i + 1]));
  }
  return bytes;
}

// Descends until it meets an EncryptedData element and does not search inside that one for more.
// The recursion is as deep as the XML nests, so it relies on the depth limit ReadEncryption gives
// the parser.
void CollectEncryptedData(const xml::Element& element, const EpubArchive& archive,
                          std::unordered_map<std::string, Protection>& entries) {
  for (const xml::Element* child : xml::ChildElements(element)) {
    if (LocalName(child->Name()) != "EncryptedData") {
      CollectEncryptedData(*child, archive, entries);
      continue;
    }
    const xml::Element* method = ChildNamed(*child, "EncryptionMethod");
    const xml::Element* cipher_data = ChildNamed(*child, "CipherData");
    const xml::Element* reference =
        cipher_data == nullptr ? nullptr : ChildNamed(*cipher_data, "CipherReference");
    if (method == nullptr || reference == nullptr) continue;
    const std::string uri = ExactAttributeValue(*reference, "URI").value_or("");
    if (uri.empty() || HasScheme(uri)) continue;
    // Relative to the archive's root, as an entry name: the name as written, else as a URL.
    std::string name = archive.Contains(uri) ? uri : ResolveHref("", uri);
    if (name.empty()) continue;
    // emplace does not overwrite, so a later listing of the same entry cannot change its
    // protection.
    entries.emplace(std::move(name),
                    ProtectionFor(ExactAttributeValue(*method, "Algorithm").value_or("")));
  }
}

}  // namespace

Protection Encryption::Of(std::string_view entry_name) const {
  const auto found = entries_.find(std::string(entry_name));
  return found == entries_.end() ? Protection::kNone : found->second;
}

std::optional<Deobfuscation> Encryption::DeobfuscationOf(std::string_view entry_name) const {
  switch (Of(entry_name)) {
    case Protection::kIdpfObfuscation:
      return Deobfuscation{idpf_key_, kIdpfObfuscatedLength};
    case Protection::kAdobeObfuscation:
      // Without a UUID among the identifiers the caller gets nothing, the same answer as for an
      // encrypted or unlisted entry; Of tells these cases apart.
      if (adobe_key_.empty()) return std::nullopt;
      return Deobfuscation{adobe_key_, kAdobeObfuscatedLength};
    case Protection::kNone:
    case Protection::kEncrypted:
      break;
  }
  return std::nullopt;
}

Encryption ReadEncryption(const EpubArchive& archive, const xml::Element* package_root) {
  Encryption encryption;
  if (!archive.Contains(kEncryptionEntry)) return encryption;
  std::string bytes;
  try {
    bytes = archive.Read(kEncryptionEntry, kEncryptionSizeLimit);
  } catch (const EntryTooLarge&) {
    ThrowUnreadable(messages::EntryTooLarge(kEncryptionEntry));
  } catch (const std::runtime_error& error) {
    ThrowUnreadable(error.what());
  }
  xml::TreeDocument document;
  try {
    document.Parse(bytes, xml::limits::kMaxDepth);
  } catch (const std::runtime_error& error) {
    ThrowUnreadable(error.what());
  }
  if (const xml::Element* root = document.RootElement()) {
    CollectEncryptedData(*root, archive, encryption.entries_);
  }

  const std::vector<std::string> identifiers = Identifiers(package_root);
  // Identifiers has put the unique identifier first if the package has one; otherwise the first in
  // document order serves.
  const auto key = Sha1(WithoutWhiteSpace(identifiers.empty() ? "" : identifiers.front()));
  encryption.idpf_key_.assign(key.begin(), key.end());
  for (const std::string& identifier : identifiers) {
    // Takes the first identifier that holds a UUID, which need not be the unique one. A failed try
    // leaves the key empty, so the loop ends with 16 bytes or none.
    encryption.adobe_key_ = UuidBytes(WithoutWhiteSpace(identifier));
    if (!encryption.adobe_key_.empty()) break;
  }
  return encryption;
}

}  // namespace lintwick::epub
