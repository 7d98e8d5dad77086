// Saving a TZipFile: the entries, the central directory and the end record, in the fixed layout
// that Weftpress reads.
#include <ostream>

#include "archive/QFichMagZip.h"
#include "archive/messages.h"
#include "archive/zip_layout.h"

namespace lintwick::archive {

namespace {

using zip_layout::AppendEntryFields;
using zip_layout::AppendU16;
using zip_layout::AppendU32;
using zip_layout::kCentralHeaderSize;
using zip_layout::kEndRecordSignature;
using zip_layout::kEndRecordSize;
using zip_layout::kLocalHeaderSize;

// Lays out the whole archive in memory, then returns it or writes it to a stream in one go. Saved
// puts the local records first and notes where each begins, then the central records, which carry
// those offsets, then the end record, which carries the directory's place and size. Saving
// therefore changes the object: the offsets in file_headers_ and all of end_record_ are set anew.
// The Put functions write the length fields as they stand, so these must already match the strings
// that follow.
void PutLocalFile(std::string& out, const TLocalFile& local) {
  AppendU32(out, local.signature);
  AppendEntryFields(out, local);
  AppendU16(out, local.name_length);
  AppendU16(out, local.extra_length);
  out += local.name;
  out += local.extra;
  out += local.data;
}

// The fixed part comes to kCentralHeaderSize, 46 bytes; Saved counts on that when it reserves.
void PutFileHeader(std::string& out, const TFileHeader& header) {
  AppendU32(out, header.signature);
  AppendU16(out, header.version_made_by);
  AppendEntryFields(out, header);
  AppendU16(out, header.name_length);
  AppendU16(out, header.extra_length);
  AppendU16(out, header.comment_length);
  AppendU16(out, header.disk_number_start);
  AppendU16(out, header.internal_attributes);
  AppendU32(out, header.external_attributes);
  AppendU32(out, header.local_header_offset);
  out += header.name;
  out += header.extra;
  out += header.comment;
}

void PutEndRecord(std::string& out, const TEndRecord& end, const std::string& comment) {
  AppendU32(out, end.signature);
  AppendU16(out, end.disk_number);
  AppendU16(out, end.directory_disk);
  AppendU16(out, end.entries_on_disk);
  AppendU16(out, end.total_entries);
  AppendU32(out, end.directory_size);
  AppendU32(out, end.directory_offset);
  AppendU16(out, end.comment_length);
  out += comment;
}

}  // namespace

// Offsets are counted from `start`. The bytes are laid out in one string of their exact size.
std::string TZipFile::Saved(std::uint32_t start) {
  // One entry "a.txt" with 10 data bytes, no extra field and no comments takes 30 + 5 + 10 = 45
  // bytes, its central record 46 + 5 = 51 and the end record 22, 118 in all.
  std::size_t size = kEndRecordSize + comment_.size();
  for (const TLocalFile& local : local_files_) {
    size += kLocalHeaderSize + local.name.size() + local.extra.size() + local.data.size();
  }
  for (const TFileHeader& header : file_headers_) {
    size += kCentralHeaderSize + header.name.size() + header.extra.size() + header.comment.size();
  }
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < local_files_.size(); ++i) {
    // Taken before the record is appended, when the length of `out` is still the record's first
    // byte.
    file_headers_[i].local_header_offset = start + static_cast<std::uint32_t>(out.size());
    PutLocalFile(out, local_files_[i]);
  }
  const std::uint32_t directory_offset = start + static_cast<std::uint32_t>(out.size());
  for (const TFileHeader& header : file_headers_) PutFileHeader(out, header);
  const auto count = static_cast<std::uint16_t>(local_files_.size());
  // Built once the central records are in `out` and before the end record joins them, so that the
  // size covers the directory alone. `start` cancels out: in the example above the size is 51 and,
  // with `start` 0, the offset 45.
  end_record_ = TEndRecord{
      .signature = kEndRecordSignature,
      .disk_number = 0,
      .directory_disk = 0,
      .entries_on_disk = count,
      .total_entries = count,
      .directory_size = start + static_cast<std::uint32_t>(out.size()) - directory_offset,
      .directory_offset = directory_offset,
      .comment_length = static_cast<std::uint16_t>(comment_.size()),
  };
  PutEndRecord(out, end_record_, comment_);
  return out;
}

void TZipFile::SaveToStream(std::ostream& stream) {
  // Offsets are positions in the stream, counted from where it stood when saving began.
  const std::streamoff at = stream.tellp();
  // tellp gives -1 when the position cannot be told; offsets then count from 0.
  const std::string out = Saved(at < 0 ? 0 : static_cast<std::uint32_t>(at));
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Tested after the write, so a stream that had already failed on entry ends here too.
  if (!stream) throw std::runtime_error(messages::kStreamWriteError);
}

std::string TZipFile::SaveToString() {
  return Saved(0);
}

}  // namespace lintwick::archive
