/*
 * Reads the central directory of a zip file into a list of entries and an index by name.
 * CentralDirectory::Read locates the directory through the end records, loads it in one piece,
 * parses its entries, and then works out how far each entry's data may reach in the file. Each
 * step relies on the bounds the one before has checked, and an inconsistency throws, so no
 * half-read directory is returned. The index stores positions in the entry list, which is why it
 * is built last.
 */
#include "epub/zip/central_directory.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "archive/zip_layout.h"
#include "epub/messages.h"
#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::epub {

namespace {

using namespace archive::zip_layout;

[[noreturn]] void Fail(const char* message) {
  throw std::runtime_error(message);
}

// Callers check `length` against the file's real size first: no buffer is sized from a field.
std::string ReadExactly(const platform::HeldFile& file, std::uint64_t offset, std::size_t length) {
  std::string bytes(length, '\0');
  if (file.ReadAt(offset, bytes.data(), length) != length) Fail(messages::kStreamReadError);
  return bytes;
}

// What the end records say about the directory.
struct DirectoryPlace {
  std::uint64_t entry_count = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
  std::uint64_t end_records_offset = 0;  // the directory must end before the end records
};

// Reads the zip64 end record when a locator stands right before the end record. A zip64
// archive is read like any other; only its counts, sizes and offsets are wider.
void ReadZip64EndRecord(const platform::HeldFile& file, DirectoryPlace& place) {
  // With less than a locator's size before the end record there can be no locator, and the
  // unsigned subtraction below would wrap around.
  if (place.end_records_offset < kZip64LocatorSize) return;
  const std::uint64_t locator_offset = place.end_records_offset - kZip64LocatorSize;
  const std::string locator = ReadExactly(file, locator_offset, kZip64LocatorSize);
  if (LoadU32(locator.data()) != kZip64LocatorSignature) return;
  const std::uint64_t record_offset = LoadU64(locator.data() + 8);
  // The record has to fit wholly before its locator. Comparing the offsets first keeps the
  // subtraction from wrapping when the stored offset is too large.
  if (record_offset > locator_offset || locator_offset - record_offset < kZip64EndRecordSize) {
    Fail(messages::kErrorReadingZip);
  }
  const std::string record = ReadExactly(file, record_offset, kZip64EndRecordSize);
  if (LoadU32(record.data()) != kZip64EndRecordSignature) Fail(messages::kErrorReadingZip);
  // These replace all three values taken from the ordinary end record, whether or not those were
  // saturated.
  place.entry_count = LoadU64(record.data() + 32);
  place.size = LoadU64(record.data() + 40);
  place.offset = LoadU64(record.data() + 48);
  // From here on the zip64 record is the first of the end records, so the caller's bounds check
  // makes the directory end before it.
  place.end_records_offset = record_offset;
}

DirectoryPlace ReadEndRecords(const platform::HeldFile& file) {
  const std::optional<std::uint64_t> end_offset = FindEndRecordSignature(file);
  // The signature may be found too close to the end of the file for a whole record to follow it.
  if (!end_offset || file.Size() - *end_offset < kEndRecordSize) Fail(messages::kErrorReadingZip);
  const std::string end = ReadExactly(file, *end_offset, kEndRecordSize);
  DirectoryPlace place;
  place.entry_count = LoadU16(end.data() + 10);
  place.size = LoadU32(end.data() + 12);
  place.offset = LoadU32(end.data() + 16);
  place.end_records_offset = *end_offset;
  ReadZip64EndRecord(file, place);
  // Comparing by subtraction avoids adding offset and size, a sum that could overflow with zip64
  // values. With end records at 1000 and a directory at 900, a size of 100 passes and 101 fails.
  // This also bounds the buffer that Read allocates for the directory.
  if (place.offset > place.end_records_offset ||
      place.size > place.end_records_offset - place.offset) {
    Fail(messages::kErrorReadingZip);
  }
  return place;
}

// Extra data is a run of blocks, each a 2-byte id, a 2-byte size and that many bytes: a block of
// size 16 is skipped by moving on 20 bytes. A block that claims more than is left ends the search
// as if the id were absent.
std::optional<std::string_view> FindExtraBlock(std::string_view extra, std::uint16_t id) {
  while (extra.size() >= 4) {
    const std::uint16_t block_id = LoadU16(extra.data());
    const std::uint16_t block_size = LoadU16(extra.data() + 2);
    if (extra.size() - 4 < block_size) return std::nullopt;
    if (block_id == id) return extra.substr(4, block_size);
    extra.remove_prefix(4 + block_size);
  }
  return std::nullopt;
}

// Replaces the saturated 32-bit fields by the values of the zip64 extra block, which holds
// exactly those, in this order.
void ApplyZip64Extra(std::string_view extra, CentralEntry& entry) {
  std::uint64_t* const fields[] = {&entry.uncompressed_size, &entry.compressed_size,
                                   &entry.local_header_offset};
  std::optional<std::string_view> block;
  for (std::uint64_t* field : fields) {
    // A field that is not saturated takes nothing from the block. If just the compressed size is
    // saturated, the first 8 bytes of the block are therefore the compressed size.
    if (*field != kZip64Marker32) continue;
    if (!block) block = FindExtraBlock(extra, kZip64ExtraId);
    if (!block || block->size() < 8) Fail(messages::kErrorReadingZip);
    *field = LoadU64(block->data());
    block->remove_prefix(8);
  }
}

std::vector<CentralEntry> ParseEntries(std::string_view directory, std::uint64_t entry_count) {
  std::vector<CentralEntry> entries;
  // The count comes from the file, so the reservation is capped by how many headers the
  // directory's bytes could hold.
  entries.reserve(std::min<std::uint64_t>(entry_count, directory.size() / kCentralHeaderSize));
  for (std::uint64_t i = 0; i < entry_count; ++i) {
    if (directory.size() < kCentralHeaderSize) Fail(messages::kErrorReadingZip);
    const char* header = directory.data();
    if (LoadU32(header) != kCentralHeaderSignature) Fail(messages::kInvalidCentralHeader);
    const std::uint16_t name_length = LoadU16(header + 28);
    const std::uint16_t extra_length = LoadU16(header + 30);
    const std::uint16_t comment_length = LoadU16(header + 32);
    // Each of the three lengths is at most 65535, so the sum cannot overflow.
    const std::size_t record_size =
        kCentralHeaderSize + name_length + extra_length + comment_length;
    if (directory.size() < record_size) Fail(messages::kErrorReadingZip);
    const std::string_view stored_name(header + kCentralHeaderSize, name_length);

    const EntryFields fields = LoadEntryFields(header + kCentralEntryFieldsAt);
    CentralEntry entry;
    entry.flags = fields.flags;
    entry.method = fields.method;
    // The length in stored bytes is kept because converting the name to UTF-8 can change its
    // length, and AssignRooms needs the space the name takes in the file.
    entry.stored_name_length = name_length;
    entry.crc32 = fields.crc32;
    entry.compressed_size = fields.compressed_size;
    entry.uncompressed_size = fields.uncompressed_size;
    entry.local_header_offset = LoadU32(header + 42);
    ApplyZip64Extra(directory.substr(kCentralHeaderSize + name_length, extra_length), entry);
    entry.name = (entry.flags & kFlagUtf8Name) ? std::string(stored_name)
                                               : platform::Cp437ToUtf8(stored_name);
    entries.push_back(std::move(entry));
    directory.remove_prefix(record_size);
  }
  return entries;
}

// Gives every entry the room up to the next local header in file order, or up to the
// directory, and refuses the archive when an entry's local header and data do not fit in it:
// then entries overlap (a known way to build a zip bomb) or reach into the directory.
void AssignRooms(std::vector<CentralEntry>& entries, std::uint64_t directory_offset) {
  // Positions are sorted instead of the entries, which stay in directory order.
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries[a].local_header_offset < entries[b].local_header_offset;
  });
  for (std::size_t k = 0; k < order.size(); ++k) {
    CentralEntry& entry = entries[order[k]];
    const std::uint64_t room_end =
        k + 1 < order.size() ? entries[order[k + 1]].local_header_offset : directory_offset;
    // This is a lower bound, as it leaves out any extra data in the local header. With a 30-byte
    // fixed header and a 5-byte name, an entry at 0 followed by one at 100 can hold at most 65
    // compressed bytes.
    const std::uint64_t least_header = kLocalHeaderSize + entry.stored_name_length;
    // Each comparison guards the subtraction in the next one from wrapping. Two entries sharing
    // one local header offset fail here, since the first of them gets no room at all.
    if (entry.local_header_offset > room_end ||
        room_end - entry.local_header_offset < least_header ||
        room_end - entry.local_header_offset - least_header < entry.compressed_size) {
      Fail(messages::kErrorReadingZip);
    }
    entry.room_end = room_end;
  }
}

}  // namespace

std::optional<std::uint64_t> FindEndRecordSignature(const platform::HeldFile& file) {
  const std::uint64_t size = file.Size();
  if (size <= kEndRecordSignatureBytes.size()) return std::nullopt;
  const std::uint64_t span = std::min(size, kEndRecordSearchSpan);
  const std::string tail = ReadExactly(file, size - span, static_cast<std::size_t>(span));
  // The last occurrence is taken, because the same bytes may also turn up earlier, in entry data
  // within the searched span.
  const std::size_t found = std::string_view(tail).rfind(kEndRecordSignatureBytes);
  if (found == std::string_view::npos) return std::nullopt;
  return size - span + found;
}

CentralDirectory CentralDirectory::Read(const platform::HeldFile& file) {
  const DirectoryPlace place = ReadEndRecords(file);
  const std::string bytes = ReadExactly(file, place.offset, static_cast<std::size_t>(place.size));
  CentralDirectory directory;
  directory.entries_ = ParseEntries(bytes, place.entry_count);
  AssignRooms(directory.entries_, place.offset);
  directory.index_.reserve(directory.entries_.size());
  for (std::size_t i = 0; i < directory.entries_.size(); ++i) {
    directory.index_.try_emplace(directory.entries_[i].name, i);  // keeps the first of a name
  }
  return directory;
}

// Gives null for an unknown name. The pointer leads into this directory's own list, so it must not
// be used after the directory is gone. For a repeated name the later entries stay in the list but
// are not reachable here.
const CentralEntry* CentralDirectory::Find(std::string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : &entries_[found->second];
}

}  // namespace lintwick::epub
