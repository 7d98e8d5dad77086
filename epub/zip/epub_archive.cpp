#include "epub/zip/epub_archive.h"

#include <algorithm>

#include "archive/messages.h"
#include "archive/zip_layout.h"
#include "compression/crc32.h"
#include "compression/raw_inflater.h"
#include "compression/whole_inflater.h"
#include "epub/fonts/encryption.h"
#include "epub/messages.h"
#include "epub/zip/central_directory.h"
#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::epub {

EntryNotFound::EntryNotFound() : std::runtime_error(messages::kEntryNotFound) {}

namespace {

using namespace archive::zip_layout;
using compression::Crc32;
using compression::RawInflater;
using compression::WholeInflater;

// Entry data is read from the file in pieces of this size at most.
constexpr std::size_t kInputChunkSize = 256 * 1024;
// Read along with a local header beyond its name, so that one read usually brings the header,
// its extra field and, for a small entry, all of its data.
constexpr std::size_t kExtraFieldAllowance = 256;

[[noreturn]] void Fail(const char* message) {
  throw std::runtime_error(message);
}

void FillLocalHeader(std::string_view bytes, LocalHeader& header) {
  const char* fixed = bytes.data();
  static_cast<EntryFields&>(header) = LoadEntryFields(fixed + kLocalEntryFieldsAt);
  const std::uint16_t name_length = LoadU16(fixed + 26);
  const std::uint16_t extra_length = LoadU16(fixed + 28);
  const std::string_view name = bytes.substr(kLocalHeaderSize, name_length);
  header.name = (header.flags & kFlagUtf8Name) ? std::string(name) : platform::Cp437ToUtf8(name);
  header.extra = std::string(bytes.substr(kLocalHeaderSize + name_length, extra_length));
}

// An entry whose local header has been read, with the first part of its data when that came
// with the header.
struct EntryStart {
  const CentralEntry* entry;
  std::uint64_t data_offset;
  std::string_view first_data;

  std::uint64_t rest_offset() const { return data_offset + first_data.size(); }
  std::uint64_t rest_length() const { return entry->compressed_size - first_data.size(); }
};

}  // namespace

// What reading entries needs besides the archive's file and directory: its own buffers and
// decompressors, so that readers on different threads share only what they read.
struct EntryReader::State {
  const platform::HeldFile* file = nullptr;
  const CentralDirectory* directory = nullptr;
  // Kept from entry to entry, so that reading many small entries sets nothing up again.
  RawInflater inflater;
  WholeInflater whole_inflater;
  std::unique_ptr<char[]> input;

  // Exactly `length` bytes (at most kInputChunkSize) of the file at `offset`; valid until the
  // next call.
  std::string_view ReadInput(std::uint64_t offset, std::size_t length) {
    if (!input) input = std::make_unique_for_overwrite<char[]>(kInputChunkSize);
    if (file->ReadAt(offset, input.get(), length) != length) Fail(messages::kStreamReadError);
    return {input.get(), length};
  }

  EntryStart BeginEntry(std::string_view name, LocalHeader* header) {
    if (file == nullptr) Fail(messages::kNotOpenForReading);
    const CentralEntry* entry = directory->Find(name);
    if (entry == nullptr) throw EntryNotFound();
    // Open made sure that the room holds a local header with the entry's name and its data.
    const std::uint64_t offset = entry->local_header_offset;
    const std::uint64_t room = entry->room_end - offset;
    const auto read_length = [&](std::uint64_t header_length) {
      return static_cast<std::size_t>(
          std::min<std::uint64_t>({room, header_length + entry->compressed_size, kInputChunkSize}));
    };
    std::string_view bytes = ReadInput(
        offset, read_length(kLocalHeaderSize + entry->stored_name_length + kExtraFieldAllowance));
    if (LoadU32(bytes.data()) != kLocalHeaderSignature) Fail(messages::kInvalidLocalHeader);
    const std::size_t header_length =
        kLocalHeaderSize + LoadU16(bytes.data() + 26) + LoadU16(bytes.data() + 28);
    if (header_length > room || room - header_length < entry->compressed_size) {
      Fail(messages::kErrorReadingZip);
    }
    if (bytes.size() < header_length) bytes = ReadInput(offset, read_length(header_length));
    if (header != nullptr) FillLocalHeader(bytes, *header);
    if (entry->method != kMethodStored && entry->method != kMethodDeflated) {
      Fail(messages::kUnsupportedMethod);
    }
    bytes.remove_prefix(header_length);
    const auto first_length =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), entry->compressed_size));
    return {entry, offset + header_length, bytes.substr(0, first_length)};
  }

  // Hands the entry's uncompressed data to `sink` in pieces. Nothing is sized from the sizes
  // the archive declares: pieces are as large as the data that actually arrives.
  void Deliver(const EntryStart& start, const RawInflater::Sink& sink) {
    std::uint64_t next_offset = start.rest_offset();
    std::uint64_t remaining = start.rest_length();
    const auto next_piece = [&] {
      const std::string_view piece =
          ReadInput(next_offset,
                    static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kInputChunkSize)));
      next_offset += piece.size();
      remaining -= piece.size();
      return piece;
    };
    if (start.entry->method == kMethodStored) {
      sink(start.first_data);
      while (remaining > 0) sink(next_piece());
      return;
    }
    inflater.Reset();
    bool ended = inflater.Feed(start.first_data, sink);
    while (!ended) {
      if (remaining == 0) Fail(messages::kErrorReadingZip);  // the stream needs more than it has
      ended = inflater.Feed(next_piece(), sink);
    }
  }

  void ReadInto(std::string_view name, platform::OutputFile& out,
                const Deobfuscation* deobfuscation) {
    const EntryStart start = BeginEntry(name, nullptr);
    std::uint32_t crc = 0;
    std::uint64_t written = 0;
    const auto write = [&](std::string_view piece) {
      crc = Crc32(crc, piece);
      if (deobfuscation != nullptr && !deobfuscation->key.empty() &&
          written < deobfuscation->length) {
        // Only the first bytes change: they are XORed in a copy, the rest goes as it came.
        const std::size_t head = static_cast<std::size_t>(
            std::min<std::uint64_t>(piece.size(), deobfuscation->length - written));
        std::string plain(piece.substr(0, head));
        for (std::size_t i = 0; i < head; ++i) {
          plain[i] = static_cast<char>(
              plain[i] ^ deobfuscation->key[(written + i) % deobfuscation->key.size()]);
        }
        out.Write(plain.data(), plain.size());
        piece.remove_prefix(head);
        written += head;
      }
      out.Write(piece.data(), piece.size());
      written += piece.size();
    };
    // A small entry whose data came whole with its header is inflated in one call.
    const bool inflated_whole = [&] {
      if (start.entry->method != kMethodDeflated || start.rest_length() != 0) return false;
      const auto data = whole_inflater.Inflate(start.first_data);
      if (data) write(*data);
      return data.has_value();
    }();
    if (!inflated_whole) Deliver(start, write);
    // What is written is what the book's maker put in: damaged data is not passed on as a file.
    if (crc != start.entry->crc32) throw std::runtime_error(archive::messages::CrcError(name));
  }
};

struct EpubArchive::Impl {
  std::unique_ptr<platform::HeldFile> file;
  CentralDirectory directory;
  EntryReader::State reader;
};

EpubArchive::EpubArchive() : impl_(std::make_unique<Impl>()) {
  impl_->reader.directory = &impl_->directory;
}
EpubArchive::~EpubArchive() = default;

bool EpubArchive::IsValid(const std::string& file_name) const {
  try {
    if (impl_->file && impl_->file->IsSameFile(file_name)) {
      return FindEndRecordSignature(*impl_->file).has_value();
    }
    const std::unique_ptr<platform::HeldFile> file = platform::HeldFile::Open(file_name);
    return FindEndRecordSignature(*file).has_value();
  } catch (const std::exception&) {
    return false;
  }
}

void EpubArchive::Open(const std::string& file_name) {
  Close();
  std::unique_ptr<platform::HeldFile> file;
  try {
    file = platform::HeldFile::Open(file_name);
  } catch (const platform::OsError& error) {
    throw std::runtime_error(messages::CannotOpenFile(file_name, error));
  }
  if (file->Size() == 0) Fail(messages::kStreamReadError);
  impl_->directory = CentralDirectory::Read(*file);
  impl_->file = std::move(file);
  impl_->reader.file = impl_->file.get();
}

void EpubArchive::Close() {
  impl_->reader.file = nullptr;
  impl_->file.reset();
  impl_->directory = CentralDirectory();
}

bool EpubArchive::IsOpen() const {
  return impl_->file != nullptr;
}

bool EpubArchive::Contains(std::string_view name) const {
  return impl_->directory.Find(name) != nullptr;
}

std::string EpubArchive::Read(std::string_view name, std::uint64_t limit) const {
  LocalHeader unused;
  return Read(name, unused, limit);
}

std::string EpubArchive::Read(std::string_view name, LocalHeader& header,
                              std::uint64_t limit) const {
  const EntryStart start = impl_->reader.BeginEntry(name, &header);
  std::string data;
  impl_->reader.Deliver(start, [&](std::string_view piece) {
    if (piece.size() > limit - data.size()) throw EntryTooLarge(messages::EntryTooLarge(name));
    // Grows with the data that arrives, never beyond the limit. A string's reserve may round up
    // to twice its capacity, past the limit; a fresh string takes what it is asked for.
    const std::size_t needed = data.size() + piece.size();
    if (needed > data.capacity()) {
      std::string grown;
      grown.reserve(static_cast<std::size_t>(
          std::min<std::uint64_t>(limit, std::max(needed, 2 * data.capacity()))));
      grown.append(data);
      data.swap(grown);
    }
    data.append(piece);
  });
  return data;
}

void EpubArchive::ReadInto(std::string_view name, platform::OutputFile& out,
                           const Deobfuscation* deobfuscation) const {
  impl_->reader.ReadInto(name, out, deobfuscation);
}

EntryReader::EntryReader(const EpubArchive& archive) : state_(std::make_unique<State>()) {
  state_->file = archive.impl_->file.get();
  state_->directory = &archive.impl_->directory;
}

EntryReader::~EntryReader() = default;

void EntryReader::ReadInto(std::string_view name, platform::OutputFile& out,
                           const Deobfuscation* deobfuscation) {
  state_->ReadInto(name, out, deobfuscation);
}

}  // namespace lintwick::epub
