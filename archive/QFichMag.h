// TQFichMag, the project entry store: the entries of a project while it is written.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "archive/QFichMagZip.h"
#include "platform/platform.h"

namespace lintwick::archive {

// The entries of a project while it is edited: names (UTF-8 text) and their bytes, kept in the
// order of the user's locale with letter case ignored. That order is the order of the entries in
// every project archive written, and names differing only in letter case are one entry. Bytes
// pass through unchanged.
class TQFichMag {
 public:
  // `clock` stamps the entries of the archives SaveToZip builds; it must outlive the store.
  explicit TQFichMag(const platform::Clock& clock = platform::SystemClock());

  // Stores a copy of all bytes of `stream`, from its start whatever its position, under `name`,
  // replacing an entry of the same name; the stream is left positioned at its end. Ignored for
  // an empty name or a null stream. Throws EZipFileTooLarge for more than kMaxEntrySize bytes.
  void AddEntry(std::string_view name, std::istream* stream);
  // The same for bytes already in memory, taken over without a copy.
  void AddEntry(std::string_view name, std::string bytes);
  // The same for bytes known only deflated, exactly as this codec deflates them (RawDeflater),
  // with their CRC-32 and size: written as they are, inflated only when GetEntry asks.
  void AddDeflatedEntry(std::string_view name, std::string deflated, std::uint32_t crc32,
                        std::uint64_t size);
  // Writes the named entry's bytes at the stream's write position, over what lies there, then
  // sets both positions of the stream to 0. A missing name writes nothing but still rewinds; an
  // empty name does nothing at all.
  void GetEntry(std::string_view name, std::iostream& stream) const;
  // Nothing happens when the name is empty or not stored.
  void DeleteEntry(std::string_view name);
  void Clear();

  // Adds every entry of a loaded archive in archive order, names decoded from the ANSI code
  // page; an empty name is skipped, and of names equal but for case the last wins. A CRC or
  // decompression error, or EZipFileTooLarge for entries that unpack to more than
  // kMaxStoreSize bytes together, ends the load at once, keeping the entries added before it.
  void LoadFromZip(const TZipFile& archive);
  // The same, for an archive whose deflated entries are exactly what this codec's deflating of
  // their bytes gives (the built-in template, which it packed): each keeps its deflated bytes,
  // inflated only when GetEntry asks for them (with the CRC check then), and SaveToZip writes
  // them again without deflating, until the entry is replaced.
  void LoadFromOwnZip(const TZipFile& archive);
  // A new archive holding every entry in the store's order, names encoded into the ANSI code
  // page, external attributes 0, no comment.
  std::unique_ptr<TZipFile> SaveToZip() const;

 private:
  struct Entry {
    std::string name;
    // The entry's bytes; until `inflated`, only `deflated` holds them.
    mutable std::string bytes;
    mutable bool inflated = true;
    // What deflating the bytes gives, when it is known without deflating; "" when it is not.
    std::string deflated;
    std::uint32_t crc32 = 0;
    std::uint32_t size = 0;
  };
  // The store's order, by an entry's name or a name alone.
  struct NameOrder {
    using is_transparent = void;
    bool operator()(const Entry& a, const Entry& b) const { return Before(a.name, b.name); }
    bool operator()(const Entry& a, std::string_view b) const { return Before(a.name, b); }
    bool operator()(std::string_view a, const Entry& b) const { return Before(a, b.name); }
    static bool Before(std::string_view a, std::string_view b);
  };

  void Load(const TZipFile& archive, bool keep_deflated);
  // Replaces any entry of an equal name; ignores an empty name.
  void Store(Entry entry);
  // The entry's bytes, inflated on the first call. Throws EZipFileCRCError or zlib's text.
  static const std::string& Bytes(const Entry& entry);

  const platform::Clock* clock_;
  // A tree rather than a sorted array: an archive's entries may come in any order, and an
  // insertion in the middle of an array moves every entry after it.
  std::set<Entry, NameOrder> entries_;
};

}  // namespace lintwick::archive
