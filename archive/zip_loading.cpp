// Loading a TZipFile: local entries one after another from the first signature found, then the
// central directory and the end record, each read as far as the stream gives bytes.
#include <algorithm>
#include <array>
#include <istream>
#include <sstream>

#include "archive/QFichMagZip.h"
#include "archive/archive_limits.h"
#include "archive/messages.h"
#include "archive/zip_layout.h"

namespace lintwick::archive {

namespace {

using zip_layout::EntryFields;
using zip_layout::kCentralHeaderSignature;
using zip_layout::kCentralHeaderSize;
using zip_layout::kEndRecordSignature;
using zip_layout::kEndRecordSize;
using zip_layout::kEntryFieldsSize;
using zip_layout::kLocalHeaderSignature;
using zip_layout::kLocalHeaderSize;
using zip_layout::kSignatureSize;
using zip_layout::LoadEntryFields;
using zip_layout::LoadU16;
using zip_layout::LoadU32;

// Strings grow by at most this much beyond the bytes that have actually arrived, whatever
// length a header declares.
constexpr std::size_t kReadStep = 64 * 1024;

// Reads from a stream where short reads leave the rest of a field zero, as the loading rules
// need: a record cut short keeps what arrived, and the next signature test fails on zeros. What
// it reads in all is bounded, so that a stream, however long, cannot fill memory.
class RecordReader {
 public:
  explicit RecordReader(std::istream& stream) : stream_(stream) {}

  template <std::size_t N>
  std::array<char, N> Fields() {
    std::array<char, N> fields{};
    Read(fields.data(), N);
    return fields;
  }

  std::uint32_t Value32() { return LoadU32(Fields<4>().data()); }

  std::string String(std::size_t declared) {
    std::string bytes;
    while (bytes.size() < declared) {
      const std::size_t had = bytes.size();
      const std::size_t step = std::min(declared - had, kReadStep);
      bytes.resize(had + step);
      const std::size_t got = Read(bytes.data() + had, step);
      bytes.resize(had + got);
      if (got < step) break;
    }
    return bytes;
  }

  // Whether the stream's position has reached (or passed) its end.
  bool AtEnd() { return stream_.peek() == std::istream::traits_type::eof(); }

 private:
  std::size_t Read(void* buffer, std::size_t length) {
    stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
    const auto got = static_cast<std::size_t>(stream_.gcount());
    read_ += got;
    if (read_ > limits::kMaxArchiveSize) {
      throw EZipFileTooLarge(messages::ArchiveBeyondLimit());
    }
    return got;
  }

  std::istream& stream_;
  std::uint64_t read_ = 0;
};

// After the local signature: version needed to extract through extra field length, then the
// name, extra field and data. Lengths end up those of the bytes that arrived.
void ReadLocalFile(RecordReader& in, TLocalFile& local) {
  const auto fields = in.Fields<kLocalHeaderSize - kSignatureSize>();
  const char* at = fields.data();
  static_cast<EntryFields&>(local) = LoadEntryFields(at);
  local.name = in.String(LoadU16(at + kEntryFieldsSize));
  local.extra = in.String(LoadU16(at + kEntryFieldsSize + 2));
  local.data = in.String(local.compressed_size);
  local.name_length = static_cast<std::uint16_t>(local.name.size());
  local.extra_length = static_cast<std::uint16_t>(local.extra.size());
  local.compressed_size = static_cast<std::uint32_t>(local.data.size());
}

// After the central signature: version made by through relative offset, then the name, extra
// field and comment.
void ReadFileHeader(RecordReader& in, TFileHeader& header) {
  const auto fields = in.Fields<kCentralHeaderSize - kSignatureSize>();
  const char* at = fields.data();
  header.version_made_by = LoadU16(at);
  static_cast<EntryFields&>(header) = LoadEntryFields(at + 2);
  header.disk_number_start = LoadU16(at + 30);
  header.internal_attributes = LoadU16(at + 32);
  header.external_attributes = LoadU32(at + 34);
  header.local_header_offset = LoadU32(at + 38);
  header.name = in.String(LoadU16(at + 24));
  header.extra = in.String(LoadU16(at + 26));
  header.comment = in.String(LoadU16(at + 28));
  header.name_length = static_cast<std::uint16_t>(header.name.size());
  header.extra_length = static_cast<std::uint16_t>(header.extra.size());
  header.comment_length = static_cast<std::uint16_t>(header.comment.size());
}

void ReadEndRecord(RecordReader& in, TEndRecord& end, std::string& comment) {
  const auto fields = in.Fields<kEndRecordSize - kSignatureSize>();
  const char* at = fields.data();
  end.disk_number = LoadU16(at);
  end.directory_disk = LoadU16(at + 2);
  end.entries_on_disk = LoadU16(at + 4);
  end.total_entries = LoadU16(at + 6);
  end.directory_size = LoadU32(at + 8);
  end.directory_offset = LoadU32(at + 12);
  end.comment_length = LoadU16(at + 16);
  comment = in.String(end.comment_length);
}

}  // namespace

void TZipFile::LoadFromStream(std::istream& stream) {
  RecordReader in(stream);

  // The scan tests 4-byte steps from the start only; a signature in the last 4 bytes is never
  // taken, since no entry could follow it.
  std::uint32_t value = 0;
  do {
    value = in.Value32();
    if (in.AtEnd()) return;
  } while (value != kLocalHeaderSignature);

  const std::size_t first_entry = local_files_.size();
  while (value == kLocalHeaderSignature) {
    if (local_files_.size() - first_entry == limits::kMaxEntryCount) {
      throw EZipFileTooLarge(messages::TooManyEntries());
    }
    TLocalFile& local = local_files_.emplace_back();
    file_headers_.emplace_back();
    local.signature = value;
    ReadLocalFile(in, local);
    value = in.Value32();
  }

  // One central slot per entry read; headers beyond them are read past and dropped, so that the
  // end record after them is still found.
  std::size_t slot = first_entry;
  do {
    if (value == kCentralHeaderSignature) {
      TFileHeader header;
      header.signature = value;
      ReadFileHeader(in, header);
      if (slot < file_headers_.size()) file_headers_[slot++] = std::move(header);
    }
    value = in.Value32();
  } while (value == kCentralHeaderSignature);

  if (value == kEndRecordSignature) {
    end_record_.signature = value;
    ReadEndRecord(in, end_record_, comment_);
  }
}

void TZipFile::LoadFromFile(const std::string& file_name) {
  // Held against writers while it is read, and released at once on every path. Other readers
  // are welcome: a template may be open in another program, or in another conversion.
  const std::unique_ptr<platform::HeldFile> file =
      platform::HeldFile::Open(file_name, platform::Sharing::kReaders);
  const auto beyond_limit = [&] { return EZipFileTooLarge(messages::FileBeyondLimit(file_name)); };
  if (file->Size() > limits::kMaxArchiveSize) throw beyond_limit();
  std::string bytes;
  std::array<char, kReadStep> buffer;
  for (std::uint64_t offset = 0;;) {
    const std::size_t got = file->ReadAt(offset, buffer.data(), buffer.size());
    bytes.append(buffer.data(), got);
    offset += got;
    // The file may grow while it is read.
    if (bytes.size() > limits::kMaxArchiveSize) throw beyond_limit();
    if (got < buffer.size()) break;
  }
  std::istringstream stream(std::move(bytes));
  LoadFromStream(stream);
}

}  // namespace lintwick::archive
