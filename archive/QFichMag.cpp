#include "archive/QFichMag.h"

#include <array>
#include <istream>

#include "archive/archive_limits.h"
#include "archive/messages.h"
#include "archive/zip_layout.h"
#include "compression/crc32.h"
#include "compression/raw_inflater.h"

namespace lintwick::archive {

namespace {

using compression::Crc32;
using compression::InflateRaw;

// An entry larger than the codec would read back is refused before it takes more memory.
std::string AllBytes(std::string_view name, std::istream& stream) {
  stream.clear();
  stream.seekg(0, std::ios::beg);
  std::string bytes;
  std::array<char, 64 * 1024> buffer;
  while (stream.read(buffer.data(), buffer.size()) || stream.gcount() > 0) {
    bytes.append(buffer.data(), static_cast<std::size_t>(stream.gcount()));
    if (bytes.size() > limits::kMaxEntrySize) {
      throw EZipFileTooLarge(messages::EntryBeyondLimit(name));
    }
  }
  stream.clear();
  stream.seekg(0, std::ios::end);
  return bytes;
}

}  // namespace

TQFichMag::TQFichMag(const platform::Clock& clock) : clock_(&clock) {}

bool TQFichMag::NameOrder::Before(std::string_view a, std::string_view b) {
  return platform::CompareIgnoreCase(a, b) < 0;
}

// The entry of an equal name, whatever its letter case, gives its place to the new one.
void TQFichMag::Store(Entry entry) {
  if (entry.name.empty()) return;
  auto at = entries_.lower_bound(entry.name);
  if (at != entries_.end() && !NameOrder::Before(entry.name, at->name)) at = entries_.erase(at);
  entries_.insert(at, std::move(entry));
}

const std::string& TQFichMag::Bytes(const Entry& entry) {
  if (!entry.inflated) {
    std::string bytes = InflateRaw(entry.deflated, entry.size);
    if (Crc32(bytes) != entry.crc32) {
      throw EZipFileCRCError(messages::CrcError(entry.name));
    }
    entry.bytes = std::move(bytes);
    entry.inflated = true;
  }
  return entry.bytes;
}

void TQFichMag::AddEntry(std::string_view name, std::istream* stream) {
  if (name.empty() || stream == nullptr) return;
  AddEntry(name, AllBytes(name, *stream));
}

void TQFichMag::AddEntry(std::string_view name, std::string bytes) {
  if (name.empty()) return;
  if (bytes.size() > limits::kMaxEntrySize) {
    throw EZipFileTooLarge(messages::EntryBeyondLimit(name));
  }
  const auto size = static_cast<std::uint32_t>(bytes.size());
  Store(Entry{std::string(name), std::move(bytes), true, {}, 0, size});
}

void TQFichMag::AddDeflatedEntry(std::string_view name, std::string deflated, std::uint32_t crc32,
                                 std::uint64_t size) {
  if (name.empty()) return;
  if (size > limits::kMaxEntrySize) throw EZipFileTooLarge(messages::EntryBeyondLimit(name));
  Store(Entry{
      std::string(name), {}, false, std::move(deflated), crc32, static_cast<std::uint32_t>(size)});
}

void TQFichMag::GetEntry(std::string_view name, std::iostream& stream) const {
  if (name.empty()) return;
  stream.clear();
  const auto found = entries_.find(name);
  if (found != entries_.end()) {
    const std::string& bytes = Bytes(*found);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  stream.seekp(0);
  stream.seekg(0);
}

void TQFichMag::DeleteEntry(std::string_view name) {
  if (name.empty()) return;
  const auto found = entries_.find(name);
  if (found != entries_.end()) entries_.erase(found);
}

void TQFichMag::Clear() {
  entries_.clear();
}

// Each entry is bounded by the codec; their sum is bounded here, since a small archive can hold
// many entries that each unpack to the codec's limit. An entry is refused before it is inflated
// when what it may unpack to would take the store beyond its limit.
void TQFichMag::LoadFromZip(const TZipFile& archive) {
  Load(archive, /*keep_deflated=*/false);
}

void TQFichMag::LoadFromOwnZip(const TZipFile& archive) {
  Load(archive, /*keep_deflated=*/true);
}

void TQFichMag::Load(const TZipFile& archive, bool keep_deflated) {
  std::uint64_t unpacked = 0;
  for (std::int32_t i = 0; i < archive.Count(); ++i) {
    const std::uint64_t bound = archive.UncompressedBound(i);
    // An entry beyond the codec's own limit is left to GetUncompressed, which names it.
    if (bound <= limits::kMaxEntrySize && unpacked + bound > limits::kMaxStoreSize) {
      throw EZipFileTooLarge(messages::StoreBeyondLimit());
    }
    std::string name = platform::AnsiToUtf8(archive.GetName(i));
    const TLocalFile& local = archive.LocalFiles()[static_cast<std::size_t>(i)];
    if (keep_deflated && local.method == zip_layout::kMethodDeflated &&
        bound <= limits::kMaxEntrySize) {
      unpacked += bound;
      Store(Entry{std::move(name), {}, false, local.data, local.crc32, local.uncompressed_size});
      continue;
    }
    std::string bytes = archive.GetUncompressed(i);
    unpacked += bytes.size();
    const auto size = static_cast<std::uint32_t>(bytes.size());
    Store(Entry{std::move(name), std::move(bytes), true, {}, 0, size});
  }
}

std::unique_ptr<TZipFile> TQFichMag::SaveToZip() const {
  auto archive = std::make_unique<TZipFile>(*clock_);
  for (const Entry& entry : entries_) {
    archive->AddFile(platform::Utf8ToAnsi(entry.name), 0);
    if (entry.deflated.empty()) {
      archive->SetUncompressed(archive->Count() - 1, entry.bytes);
    } else {
      archive->SetDeflated(archive->Count() - 1, entry.deflated, entry.crc32, entry.size);
    }
  }
  return archive;
}

}  // namespace lintwick::archive
