// Unit QFichMagZip: the zip codec of project archives and templates. A TZipFile holds a whole
// archive in memory, record by record as the file has it: it is either loaded and then read
// entry by entry, or built entry by entry and then saved. Weftpress reads the archives written
// here, so the layout of a saved archive is fixed to the byte.
//
// The codec covers what project archives use: one disk, entries one after another with their
// sizes in the local header, 32-bit sizes, no encryption, 8-bit names that are never converted.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archive/zip_layout.h"
#include "platform/platform.h"

namespace lintwick::archive {

// An entry's local file header: the fields it shares with the central directory, its name and
// extra field, and the signature and two lengths as the file has them; then its compressed bytes.
// The two lengths always equal the sizes of their strings.
struct TLocalFile : zip_layout::LocalHeader {
  std::uint32_t signature = 0;
  std::uint16_t name_length = 0;
  std::uint16_t extra_length = 0;
  std::string data;  // raw deflate, or the stored bytes

  friend bool operator==(const TLocalFile&, const TLocalFile&) = default;
};

// An entry's central directory header: the fields it shares with the local header, and its own.
struct TFileHeader : zip_layout::EntryFields {
  std::uint32_t signature = 0;
  std::uint16_t version_made_by = 0;
  std::uint16_t name_length = 0;
  std::uint16_t extra_length = 0;
  std::uint16_t comment_length = 0;
  std::uint16_t disk_number_start = 0;
  std::uint16_t internal_attributes = 0;
  std::uint32_t external_attributes = 0;
  std::uint32_t local_header_offset = 0;  // set when the archive is saved
  std::string name;
  std::string extra;
  std::string comment;
};

// The end-of-central-directory record; the comment itself is kept beside it.
struct TEndRecord {
  std::uint32_t signature = 0;
  std::uint16_t disk_number = 0;
  std::uint16_t directory_disk = 0;
  std::uint16_t entries_on_disk = 0;
  std::uint16_t total_entries = 0;
  std::uint32_t directory_size = 0;
  std::uint32_t directory_offset = 0;
  std::uint16_t comment_length = 0;
};

// An entry's uncompressed bytes do not match the CRC-32 of its local header.
class EZipFileCRCError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An archive, an entry or a store's entries beyond the limits of archive/archive_limits.h.
class EZipFileTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZipFile {
 public:
  // `clock` gives the modification time of added and changed entries; it must outlive the object.
  explicit TZipFile(const platform::Clock& clock = platform::SystemClock());

  // Reads an archive from the stream's current position. Entries are found only through local
  // headers that follow one another, the first at a multiple of 4 bytes from that position; the
  // central directory and end record are kept but locate nothing. Data holding no archive loads
  // no entries and raises nothing; a stream cut short keeps the entries read so far. Throws
  // EZipFileTooLarge once more than kMaxArchiveSize bytes or kMaxEntryCount entries are read.
  void LoadFromStream(std::istream& stream);
  // Throws platform::OsError when the file cannot be opened or read, EZipFileTooLarge when it is
  // larger than kMaxArchiveSize.
  void LoadFromFile(const std::string& file_name);

  // Writes every entry, the central directory and the end record at the stream's position, and
  // keeps the offsets and end record written. Throws std::runtime_error when the stream fails.
  void SaveToStream(std::ostream& stream);
  // The bytes that SaveToStream writes at position 0, its offsets and end record kept alike.
  // A project reaches the disk from these bytes through the conversion's staging and commit,
  // the one way every file is written.
  std::string SaveToString();

  // Appends an entry with no data; its index is Count() - 1. Throws std::length_error for a
  // name longer than its 16-bit length field.
  void AddFile(std::string_view name, std::uint32_t attributes);
  std::int32_t Count() const;

  // The entry's uncompressed bytes, checked against its CRC-32. Throws std::out_of_range for a
  // bad index, EZipFileTooLarge when its bound is beyond kMaxEntrySize, EZipFileCRCError on a
  // mismatch, std::runtime_error with zlib's text for corrupt deflate data.
  std::string GetUncompressed(std::int32_t i) const;
  // The most that GetUncompressed(i) can return, known without inflating: a deflated entry's
  // declared size, a stored entry's data. Throws std::out_of_range for a bad index.
  std::uint64_t UncompressedBound(std::int32_t i) const;
  // Deflates `value` into entry i and stamps it with the current time. Throws std::out_of_range
  // for a bad index, std::length_error beyond 32-bit sizes.
  void SetUncompressed(std::int32_t i, std::string_view value);
  // The same with the deflating already done: `deflated` is what deflating the entry's
  // `uncompressed_size` bytes of CRC-32 `crc32` gives; the headers are written as
  // SetUncompressed writes them.
  void SetDeflated(std::int32_t i, std::string deflated, std::uint32_t crc32,
                   std::uint32_t uncompressed_size);
  // The 8-bit name of the entry's local header. Throws std::out_of_range for a bad index.
  const std::string& GetName(std::int32_t i) const;

  const std::vector<TLocalFile>& LocalFiles() const { return local_files_; }
  const std::vector<TFileHeader>& FileHeaders() const { return file_headers_; }
  const TEndRecord& EndRecord() const { return end_record_; }
  const std::string& Comment() const { return comment_; }

 private:
  std::size_t CheckedIndex(std::int32_t i) const;
  // The archive's bytes for a stream position of `start`, offsets and end record kept.
  std::string Saved(std::uint32_t start);

  const platform::Clock* clock_;
  std::vector<TLocalFile> local_files_;
  std::vector<TFileHeader> file_headers_;  // element i describes entry i
  TEndRecord end_record_;
  std::string comment_;
};

}  // namespace lintwick::archive
