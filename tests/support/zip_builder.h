// Builds zip archives in memory for tests, written from the zip format's description of its
// records (the application note's local file header, central directory file header, end of
// central directory record and their zip64 forms), independently of the code under test. Add()
// fills an entry's local and central headers consistently; every field stays public, so a
// malformed archive is one assignment away, and Bytes() lays out whatever the records then say.
// Offsets, counts and directory size that are left unset are computed from the layout.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lintwick::test::zip {

inline constexpr std::uint32_t kLocalSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralSignature = 0x02014b50;
inline constexpr std::uint32_t kEndSignature = 0x06054b50;
inline constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;
inline constexpr std::uint16_t kFlagDataDescriptor = 1 << 3;
inline constexpr std::uint16_t kFlagUtf8 = 1 << 11;

inline void PutU16(std::string& out, std::uint64_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}
inline void PutU32(std::string& out, std::uint64_t value) {
  PutU16(out, value & 0xffff);
  PutU16(out, (value >> 16) & 0xffff);
}
inline void PutU64(std::string& out, std::uint64_t value) {
  PutU32(out, value & 0xffffffff);
  PutU32(out, value >> 32);
}

// One field of a record: its width in bytes, as the format gives it, and its value.
struct Field {
  int width;
  std::uint64_t value;
};

// A record's fields in the format's order, each little-endian in its width.
inline void PutRecord(std::string& out, std::initializer_list<Field> fields) {
  for (const Field& field : fields) {
    for (int byte = 0; byte < field.width; ++byte) {
      out += static_cast<char>((field.value >> (8 * byte)) & 0xff);
    }
  }
}

// Raw deflate (no zlib header or trailer), as zip stores it.
inline std::string RawDeflate(std::string_view data, int level = Z_DEFAULT_COMPRESSION) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

inline std::uint32_t Crc32(std::string_view data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline constexpr std::uint64_t kZeroBlock = 1 << 20;

// A deflate stream that yields 60,000 bytes in a stored block, then a block of the reserved
// type 3: inflating it fails ("data error") after much has been written.
inline std::string DeflateFailingHalfway() {
  std::string stream("\x00\x60\xEA\x9F\x15", 5);  // stored block, LEN 60000, NLEN
  stream += std::string(60000, 'z');
  stream += '\xFF';
  return stream;
}

// Zero bytes deflated in one piece that a full flush leaves standing alone, so that copies of it
// can follow one another.
inline std::string RawDeflatedZeroBlock(std::uint64_t count, int flush) {
  const std::string zeros(count, '\0');
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, zeros.size()) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  stream.avail_in = static_cast<uInt>(zeros.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, flush);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != (flush == Z_FINISH ? Z_STREAM_END : Z_OK)) throw std::runtime_error("deflate");
  return out;
}

// `count` zero bytes as raw deflate, made without ever holding them: about a kilobyte for each
// mebibyte, the shape of a decompression bomb.
inline std::string RawDeflatedZeros(std::uint64_t count) {
  const std::string block = RawDeflatedZeroBlock(kZeroBlock, Z_FULL_FLUSH);
  std::string out;
  for (std::uint64_t left = count; left >= kZeroBlock; left -= kZeroBlock) out += block;
  return out + RawDeflatedZeroBlock(count % kZeroBlock, Z_FINISH);
}

inline std::uint32_t Crc32OfZeros(std::uint64_t count) {
  const std::string block(kZeroBlock, '\0');
  const uLong block_crc = crc32(0, reinterpret_cast<const Bytef*>(block.data()), kZeroBlock);
  uLong crc = 0;
  for (std::uint64_t left = count; left >= kZeroBlock; left -= kZeroBlock) {
    crc = crc32_combine(crc, block_crc, kZeroBlock);
  }
  crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()),
              static_cast<uInt>(count % kZeroBlock));
  return static_cast<std::uint32_t>(crc);
}

// A zip64 extra field block holding `values` (uncompressed size, compressed size, offset: those
// of them whose 32-bit field is 0xffffffff).
inline std::string Zip64Extra(std::initializer_list<std::uint64_t> values) {
  std::string extra;
  PutU16(extra, 0x0001);
  PutU16(extra, values.size() * 8);
  for (const std::uint64_t value : values) PutU64(extra, value);
  return extra;
}

struct LocalHeader {
  std::uint32_t signature = kLocalSignature;
  std::uint16_t version_needed = 20;
  std::uint16_t flags = 0;
  std::uint16_t method = kStored;
  std::uint16_t time = 0x6000;  // 12:00:00
  std::uint16_t date = 0x5a21;  // 2025-01-01
  std::uint32_t crc32 = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t uncompressed_size = 0;
  std::string name;
  std::string extra;
};

struct CentralHeader {
  std::uint32_t signature = kCentralSignature;
  std::uint16_t version_made_by = 20;
  std::uint16_t version_needed = 20;
  std::uint16_t flags = 0;
  std::uint16_t method = kStored;
  std::uint16_t time = 0x6000;
  std::uint16_t date = 0x5a21;
  std::uint32_t crc32 = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t uncompressed_size = 0;
  std::string name;
  std::string extra;
  std::string comment;
  std::uint16_t disk_start = 0;
  std::uint16_t internal_attributes = 0;
  std::uint32_t external_attributes = 0;
  std::optional<std::uint32_t> local_offset;  // unset: where this entry's local header lies
};

struct Entry {
  LocalHeader local;
  std::string data;        // written after the local header: already compressed when deflated
  std::string descriptor;  // written after the data
  CentralHeader central;
  // Written in zip64 form: the central sizes and offset as 0xffffffff, their values in a zip64
  // extra block put before the central extra field.
  bool zip64 = false;

  // Sets general-purpose flag bit 11 (name in UTF-8) in both headers.
  Entry& Utf8() {
    local.flags |= kFlagUtf8;
    central.flags |= kFlagUtf8;
    return *this;
  }
  // Moves CRC and sizes from the local header into a data descriptor after the data, as a
  // writer does that cannot seek back.
  Entry& WithDataDescriptor() {
    local.flags |= kFlagDataDescriptor;
    central.flags |= kFlagDataDescriptor;
    descriptor.clear();
    PutU32(descriptor, kDescriptorSignature);
    PutU32(descriptor, local.crc32);
    PutU32(descriptor, local.compressed_size);
    PutU32(descriptor, local.uncompressed_size);
    local.crc32 = local.compressed_size = local.uncompressed_size = 0;
    return *this;
  }
  Entry& Zip64() {
    zip64 = true;
    return *this;
  }
};

struct EndRecord {
  std::uint32_t signature = kEndSignature;
  std::uint16_t disk = 0;
  std::uint16_t directory_disk = 0;
  std::optional<std::uint16_t> entries_on_disk;
  std::optional<std::uint16_t> entries;
  std::optional<std::uint32_t> directory_size;
  std::optional<std::uint32_t> directory_offset;
  std::string comment;
  // Writes a zip64 end record and its locator before the end record, whose counts, size and
  // offset then read 0xffff and 0xffffffff unless set above.
  bool zip64 = false;
};

class ZipBuilder {
 public:
  // `content` is the entry's uncompressed data. Method 0 stores it, 8 deflates it, any other
  // method writes it as it is.
  Entry& Add(std::string name, std::string content, std::uint16_t method = kStored) {
    Entry entry;
    entry.data = method == kDeflated ? RawDeflate(content) : content;
    for (auto* header : {&entry.local.method, &entry.central.method}) *header = method;
    entry.local.name = entry.central.name = std::move(name);
    entry.local.crc32 = entry.central.crc32 = Crc32(content);
    entry.local.compressed_size = entry.central.compressed_size =
        static_cast<std::uint32_t>(entry.data.size());
    entry.local.uncompressed_size = entry.central.uncompressed_size =
        static_cast<std::uint32_t>(content.size());
    entries_.push_back(std::move(entry));
    return entries_.back();
  }

  // `count` zero bytes deflated, with honest sizes and CRC-32, held in a few bytes per kilobyte.
  Entry& AddDeflatedZeros(std::string name, std::uint64_t count) {
    Entry& entry = Add(std::move(name), "", kDeflated);
    entry.data = RawDeflatedZeros(count);
    entry.local.crc32 = entry.central.crc32 = Crc32OfZeros(count);
    entry.local.compressed_size = entry.central.compressed_size =
        static_cast<std::uint32_t>(entry.data.size());
    entry.local.uncompressed_size = entry.central.uncompressed_size =
        static_cast<std::uint32_t>(count);
    return entry;
  }

  Entry& entry(std::size_t index) { return entries_.at(index); }
  EndRecord& end() { return end_; }

  std::string Bytes() const {
    std::string out;
    std::vector<std::uint64_t> local_offsets;
    for (const Entry& entry : entries_) {
      local_offsets.push_back(out.size());
      PutLocal(out, entry.local);
      out += entry.data;
      out += entry.descriptor;
    }
    const std::uint64_t directory_offset = out.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      PutCentral(out, entries_[i], local_offsets[i]);
    }
    const std::uint64_t directory_size = out.size() - directory_offset;
    const std::uint64_t count = entries_.size();
    const bool zip64 = end_.zip64;
    if (zip64) PutZip64End(out, count, directory_size, directory_offset);
    PutRecord(
        out,
        {
            {4, end_.signature},       // end of central dir signature
            {2, end_.disk},            // number of this disk
            {2, end_.directory_disk},  // number of the disk with the start of the central directory
            // total number of entries in the central directory on this disk, and in all
            {2, end_.entries_on_disk.value_or(zip64 ? 0xffff : count)},
            {2, end_.entries.value_or(zip64 ? 0xffff : count)},
            {4, end_.directory_size.value_or(zip64 ? 0xffffffff : directory_size)},
            // offset of start of central directory with respect to the starting disk number
            {4, end_.directory_offset.value_or(zip64 ? 0xffffffff : directory_offset)},
            {2, end_.comment.size()},  // .ZIP file comment length
        });
    out += end_.comment;
    return out;
  }

 private:
  static void PutLocal(std::string& out, const LocalHeader& local) {
    PutRecord(out, {
                       {4, local.signature},          // local file header signature
                       {2, local.version_needed},     // version needed to extract
                       {2, local.flags},              // general purpose bit flag
                       {2, local.method},             // compression method
                       {2, local.time},               // last mod file time
                       {2, local.date},               // last mod file date
                       {4, local.crc32},              // crc-32
                       {4, local.compressed_size},    // compressed size
                       {4, local.uncompressed_size},  // uncompressed size
                       {2, local.name.size()},        // file name length
                       {2, local.extra.size()},       // extra field length
                   });
    out += local.name;
    out += local.extra;
  }

  static void PutCentral(std::string& out, const Entry& entry, std::uint64_t local_offset) {
    const CentralHeader& central = entry.central;
    const std::uint64_t offset = central.local_offset.value_or(local_offset);
    const std::string extra =
        entry.zip64 ? Zip64Extra({central.uncompressed_size, central.compressed_size, offset}) +
                          central.extra
                    : central.extra;
    const auto wide = [&](std::uint64_t value) { return entry.zip64 ? 0xffffffff : value; };
    PutRecord(out, {
                       {4, central.signature},                // central file header signature
                       {2, central.version_made_by},          // version made by
                       {2, central.version_needed},           // version needed to extract
                       {2, central.flags},                    // general purpose bit flag
                       {2, central.method},                   // compression method
                       {2, central.time},                     // last mod file time
                       {2, central.date},                     // last mod file date
                       {4, central.crc32},                    // crc-32
                       {4, wide(central.compressed_size)},    // compressed size
                       {4, wide(central.uncompressed_size)},  // uncompressed size
                       {2, central.name.size()},              // file name length
                       {2, extra.size()},                     // extra field length
                       {2, central.comment.size()},           // file comment length
                       {2, central.disk_start},               // disk number start
                       {2, central.internal_attributes},      // internal file attributes
                       {4, central.external_attributes},      // external file attributes
                       {4, wide(offset)},                     // relative offset of local header
                   });
    out += central.name;
    out += extra;
    out += central.comment;
  }

  static void PutZip64End(std::string& out, std::uint64_t count, std::uint64_t directory_size,
                          std::uint64_t directory_offset) {
    const std::uint64_t record_offset = out.size();
    PutRecord(out, {
                       {4, 0x06064b50},  // zip64 end of central dir signature
                       {8, 44},     // size of zip64 end of central directory record (after this)
                       {2, 45},     // version made by
                       {2, 45},     // version needed to extract
                       {4, 0},      // number of this disk
                       {4, 0},      // number of the disk with the start of the central directory
                       {8, count},  // total number of entries in the central directory on this disk
                       {8, count},  // total number of entries in the central directory
                       {8, directory_size},    // size of the central directory
                       {8, directory_offset},  // offset of start of central directory
                   });
    PutRecord(
        out,
        {
            {4, 0x07064b50},     // zip64 end of central dir locator signature
            {4, 0},              // number of the disk with the start of the zip64 end record
            {8, record_offset},  // relative offset of the zip64 end of central directory record
            {4, 1},              // total number of disks
        });
  }

  std::deque<Entry> entries_;  // a deque, so that references from Add stay valid
  EndRecord end_;
};

}  // namespace lintwick::test::zip
