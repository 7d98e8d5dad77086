// TQFichMag, the project entry store of unit QFichMag.
#include <algorithm>
#include <array>
#include <istream>

#include "archive/QFichMag.h"
#include "archive/archive_limits.h"
#include "archive/messages.h"
#include "archive/zip_layout.h"

namespace lintwick::archive {

namespace {

bool SortsBefore(std::string_view a, std::string_view b) {
  return platform::CompareIgnoreCase(a, b) < 0;
}

// The first entry whose name does not sort before `name`, by bisection.
template <typename Entries>
auto LowerBound(Entries& entries, std::string_view name) {
  return std::lower_bound(
      entries.begin(), entries.end(), name,
      [](const auto& entry, std::string_view wanted) { return SortsBefore(entry.name, wanted); });
}

// The entry of that name, or the end.
template <typename Entries>
auto Find(Entries& entries, std::string_view name) {
  const auto found = LowerBound(entries, name);
  if (found == entries.end() || platform::CompareIgnoreCase(found->name, name) != 0) {
    return entries.end();
  }
  return found;
}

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

void TQFichMag::Store(std::string_view name, std::string bytes, std::string deflated,
                      std::uint32_t crc32) {
  if (name.empty()) return;
  DeleteEntry(name);
  entries_.insert(LowerBound(entries_, name),
                  Entry{std::string(name), std::move(bytes), std::move(deflated), crc32});
}

void TQFichMag::AddEntry(std::string_view name, std::istream* stream) {
  if (name.empty() || stream == nullptr) return;
  Store(name, AllBytes(name, *stream));
}

void TQFichMag::GetEntry(std::string_view name, std::iostream& stream) const {
  if (name.empty()) return;
  stream.clear();
  const auto found = Find(entries_, name);
  if (found != entries_.end()) {
    stream.write(found->bytes.data(), static_cast<std::streamsize>(found->bytes.size()));
  }
  stream.seekp(0);
  stream.seekg(0);
}

void TQFichMag::DeleteEntry(std::string_view name) {
  if (name.empty()) return;
  const auto found = Find(entries_, name);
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
    std::string bytes = archive.GetUncompressed(i);
    unpacked += bytes.size();
    const TLocalFile& local = archive.LocalFiles()[static_cast<std::size_t>(i)];
    const bool keep = keep_deflated && local.method == zip_layout::kMethodDeflated;
    Store(platform::AnsiToUtf8(archive.GetName(i)), std::move(bytes),
          keep ? local.data : std::string(), keep ? local.crc32 : 0);
  }
}

std::unique_ptr<TZipFile> TQFichMag::SaveToZip() const {
  auto archive = std::make_unique<TZipFile>(*clock_);
  for (const Entry& entry : entries_) {
    archive->AddFile(platform::Utf8ToAnsi(entry.name), 0);
    if (entry.deflated.empty()) {
      archive->SetUncompressed(archive->Count() - 1, entry.bytes);
    } else {
      archive->SetDeflated(archive->Count() - 1, entry.deflated, entry.crc32,
                           static_cast<std::uint32_t>(entry.bytes.size()));
    }
  }
  return archive;
}

}  // namespace lintwick::archive
