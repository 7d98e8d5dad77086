// Adding, setting and reading the entries of a TZipFile.
#include <zlib.h>

#include <limits>

#include "archive/QFichMagZip.h"
#include "archive/archive_limits.h"
#include "archive/dos_date_time.h"
#include "archive/messages.h"
#include "archive/zip_layout.h"
#include "compression/crc32.h"
#include "compression/raw_deflate.h"
#include "compression/raw_inflater.h"

namespace lintwick::archive {

namespace {

using compression::Crc32;
using compression::DeflateRaw;
using compression::InflateRaw;
using zip_layout::kCentralHeaderSignature;
using zip_layout::kLocalHeaderSignature;
using zip_layout::kMethodDeflated;
using zip_layout::kMethodStored;

// Keeps each entry as two records at the same index: the local one in local_files_, which also
// holds the compressed data, and the central one in file_headers_. AddFile appends such a pair
// without data; SetUncompressed deflates and hands over to SetDeflated, which fills the local
// record and derives the central one from it again. GetUncompressed goes the other way, inflating
// where needed and checking the CRC.
constexpr std::uint16_t kVersion = 20;

// The central record of an entry written by this codec: a copy of the local record's fields.
void CopyIntoFileHeader(const TLocalFile& local, TFileHeader& header) {
  header.signature = kCentralHeaderSignature;
  header.version_made_by = kVersion;
  // Assigns only the shared base part, so method, time, CRC and sizes agree in both records.
  // external_attributes is not touched in this function, so what AddFile set survives a later
  // SetDeflated.
  static_cast<zip_layout::EntryFields&>(header) = local;
  header.name_length = local.name_length;
  header.extra_length = local.extra_length;
  header.comment_length = 0;
  header.disk_number_start = 0;
  header.internal_attributes = 0;
  // A placeholder: Saved fills in the real offset once it knows where the local record lands.
  header.local_header_offset = 0;
  header.name = local.name;
  header.extra = local.extra;
  header.comment.clear();
}

void StampNow(const platform::Clock& clock, TLocalFile& local) {
  // A year that the DOS date cannot hold gives 0 here, which leaves both fields 0.
  const std::uint32_t date_time = DosDateTime(clock.Now());
  local.time = static_cast<std::uint16_t>(date_time & 0xFFFF);
  local.date = static_cast<std::uint16_t>(date_time >> 16);
}

}  // namespace

TZipFile::TZipFile(const platform::Clock& clock) : clock_(&clock) {}

std::int32_t TZipFile::Count() const {
  return static_cast<std::int32_t>(local_files_.size());
}

std::size_t TZipFile::CheckedIndex(std::int32_t i) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (i < 0 || i >= Count()) throw std::out_of_range(messages::kIndexOutOfRange);
  return static_cast<std::size_t>(i);
}

void TZipFile::AddFile(std::string_view name, std::uint32_t attributes) {
  // The length field has 16 bits: a name of 65,535 bytes passes, one of 65,536 throws before
  // either list has changed.
  if (name.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error(messages::kNameTooLong);
  }
  TLocalFile local;
  local.signature = kLocalHeaderSignature;
  local.version_needed = kVersion;
  local.method = kMethodDeflated;
  StampNow(*clock_, local);
  local.name = name;
  local.name_length = static_cast<std::uint16_t>(name.size());
  TFileHeader header;
  CopyIntoFileHeader(local, header);
  header.external_attributes = attributes;
  local_files_.push_back(std::move(local));
  file_headers_.push_back(std::move(header));
}

void TZipFile::SetUncompressed(std::int32_t i, std::string_view value) {
  static_cast<void>(CheckedIndex(i));  // a bad index fails before any deflating
  if (value.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error(messages::kEntryTooLarge);
  }
  // CRC and size describe the bytes before deflating; the check above makes the size fit its
  // 32-bit field.
  SetDeflated(i, DeflateRaw(value), Crc32(value), static_cast<std::uint32_t>(value.size()));
}

void TZipFile::SetDeflated(std::int32_t i, std::string deflated, std::uint32_t crc32,
                           std::uint32_t uncompressed_size) {
  const std::size_t index = CheckedIndex(i);
  if (deflated.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error(messages::kEntryTooLarge);
  }
  TLocalFile& local = local_files_[index];
  local.signature = kLocalHeaderSignature;
  local.version_needed = kVersion;
  // A loaded entry may carry another writer's flags and method, which would not describe the new
  // data.
  local.flags = 0;
  local.method = kMethodDeflated;
  StampNow(*clock_, local);
  local.crc32 = crc32;
  // Must be read before the move below, after which the size of `deflated` can no longer be relied
  // on.
  local.compressed_size = static_cast<std::uint32_t>(deflated.size());
  local.uncompressed_size = uncompressed_size;
  local.name_length = static_cast<std::uint16_t>(local.name.size());
  local.extra_length = static_cast<std::uint16_t>(local.extra.size());
  local.data = std::move(deflated);
  // Comes last, since it copies the fields just set.
  CopyIntoFileHeader(local, file_headers_[index]);
}

// Inflating stops at the declared size, so once that is within the limit no stream can unpack
// beyond it, whatever it holds: a size that lies low only cuts the data short.
std::uint64_t TZipFile::UncompressedBound(std::int32_t i) const {
  const TLocalFile& local = local_files_[CheckedIndex(i)];
  // A stored entry counts by the bytes actually held, not by the size its header declares.
  return local.method == kMethodStored ? local.data.size() : local.uncompressed_size;
}

std::string TZipFile::GetUncompressed(std::int32_t i) const {
  const TLocalFile& local = local_files_[CheckedIndex(i)];
  // Tested before inflating, so that an oversized entry costs no memory for its output.
  if (UncompressedBound(i) > limits::kMaxEntrySize) {
    throw EZipFileTooLarge(messages::EntryBeyondLimit(platform::AnsiToUtf8(local.name)));
  }
  std::string result =
      local.method == kMethodStored ? local.data : InflateRaw(local.data, local.uncompressed_size);
  // Also catches data cut short by a declared size that is too low, as the recorded CRC covers the
  // whole entry.
  if (Crc32(result) != local.crc32) {
    throw EZipFileCRCError(messages::CrcError(platform::AnsiToUtf8(local.name)));
  }
  return result;
}

// The name as the record holds it, not converted to UTF-8; TQFichMag::Load does that itself.
const std::string& TZipFile::GetName(std::int32_t i) const {
  return local_files_[CheckedIndex(i)].name;
}

}  // namespace lintwick::archive
