// The central directory of a zip archive, read in one piece and checked before any entry is
// read: every entry must have room of its own between its local header and the next entry (or
// the directory), so that no entry's data lies inside another's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lintwick::platform {
class HeldFile;
}

namespace lintwick::epub {

struct CentralEntry {
  std::string name;  // decoded to UTF-8
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t stored_name_length = 0;  // the name's length in the archive, in bytes
  // The directory's copy is the one that holds even when the local header defers it to a data
  // descriptor.
  std::uint32_t crc32 = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint64_t local_header_offset = 0;
  // Where the next entry's local header, or the directory, begins: this entry's local header and
  // data must end there.
  std::uint64_t room_end = 0;
};

// Where the end record's signature starts, when it starts within the last 65,535 bytes of the
// file (the last one found); nothing for a file of 4 bytes or fewer. Throws OsError.
std::optional<std::uint64_t> FindEndRecordSignature(const platform::HeldFile& file);

class CentralDirectory {
 public:
  CentralDirectory() = default;
  CentralDirectory(CentralDirectory&&) = default;
  CentralDirectory& operator=(CentralDirectory&&) = default;
  // Copying would leave the index pointing into the original's names.
  CentralDirectory(const CentralDirectory&) = delete;
  CentralDirectory& operator=(const CentralDirectory&) = delete;

  // Reads the directory named by the file's last end record. Throws std::runtime_error with
  // the reader's messages.
  static CentralDirectory Read(const platform::HeldFile& file);

  // The first entry of this name in directory order; nullptr when there is none.
  const CentralEntry* Find(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<CentralEntry> entries_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace lintwick::epub
