// EpubArchive: the reader of the opened EPUB. It reads the zip central directory, finds entries
// by exact name and delivers their uncompressed data, and holds the file against every other
// opener from a successful Open until Close, the next Open or its destruction.
//
// Sizes and offsets come from the central directory; Open refuses an archive whose entries
// overlap. Zip64 archives are read like others. Extraction checks each entry's CRC-32; the
// documents read whole are not checked, the parser meets damage there. The reads of one archive
// share its buffers and decompressor: one thread at a time.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "archive/zip_layout.h"

namespace lintwick::platform {
class HeldFile;
class OutputFile;
}  // namespace lintwick::platform

namespace lintwick::epub {

struct Deobfuscation;
class EntryReader;

// The fields of an entry's local header, as the project archive codec describes them too; the
// name is decoded as directory names are.
using LocalHeader = archive::zip_layout::LocalHeader;

// Raised by Read when an entry's data grows beyond the caller's limit.
class EntryTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by Read and ReadInto when the archive has no entry of the name, with the message
// "The specified file was not found".
class EntryNotFound : public std::runtime_error {
 public:
  EntryNotFound();
};

class EpubArchive {
 public:
  EpubArchive();
  ~EpubArchive();
  EpubArchive(const EpubArchive&) = delete;
  EpubArchive& operator=(const EpubArchive&) = delete;

  // Yes only when the file can be opened for reading without sharing and the end-of-central-
  // directory signature lies within its last 65,535 bytes; never for 4 bytes or fewer. The file
  // this archive holds itself is examined through its own hold instead of being refused.
  bool IsValid(const std::string& file_name) const;

  // Closes any archive held, then opens and holds `file_name` and reads its central directory.
  // Throws std::runtime_error with the reader's message; after a failure no archive is held.
  void Open(const std::string& file_name);
  void Close();
  bool IsOpen() const;

  // Whether an entry of exactly this name exists (letter case counts).
  bool Contains(std::string_view name) const;

  // The entry's whole uncompressed data, no CRC check. Throws std::runtime_error with the
  // reader's message; EntryTooLarge when the data exceeds `limit` bytes.
  std::string Read(std::string_view name,
                   std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) const;
  // The same, also giving the entry's local header.
  std::string Read(std::string_view name, LocalHeader& header,
                   std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) const;

  // Writes the entry's uncompressed data to `out` in chunks: memory does not grow with the
  // entry's size. Same failures as Read, and "CRC Error in "name"" when the data does not match
  // the directory's CRC-32. With `deobfuscation`, the data's leading bytes are written XORed
  // with its key (the CRC is the stored data's).
  void ReadInto(std::string_view name, platform::OutputFile& out,
                const Deobfuscation* deobfuscation = nullptr) const;

 private:
  friend class EntryReader;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes entries of an open archive with buffers and a decompressor of its own, so that several
// threads can extract from one archive at once, each with its own reader. The archive must stay
// open, unchanged, while a reader is used.
class EntryReader {
 public:
  explicit EntryReader(const EpubArchive& archive);
  ~EntryReader();
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // As EpubArchive::ReadInto.
  void ReadInto(std::string_view name, platform::OutputFile& out,
                const Deobfuscation* deobfuscation = nullptr);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace lintwick::epub
