#include "epub/open_epub.h"

#include <stdexcept>
#include <string_view>

#include "epub/messages.h"
#include "epub/package_lookup.h"
#include "epub/proposed_paths.h"
#include "platform/detailed_error.h"
#include "platform/platform.h"
#include "platform/text_helpers.h"
#include "platform/unicode.h"

namespace lintwick::epub {

using platform::CompareTextFold;

namespace {

constexpr const char* kMimetypeEntry = "mimetype";
constexpr const char* kEpubMediaType = "application/epub+zip";
constexpr const char* kContainerEntry = "META-INF/container.xml";
constexpr const char* kPackageMediaType = "application/oebps-package+xml";

// The two documents read whole are refused beyond this size; a longer "mimetype" entry can never
// hold the media type.
constexpr std::uint64_t kDocumentSizeLimit = 256ull << 20;
constexpr std::uint64_t kMimetypeSizeLimit = 4096;

// Reads a document entry whole, failing with `message` when its length contradicts a non-zero
// size in its local header or it is beyond the size limit.
std::string ReadDocument(const EpubArchive& archive, const std::string& name, const char* message) {
  LocalHeader header;
  std::string data;
  try {
    data = archive.Read(name, header, kDocumentSizeLimit);
  } catch (const EntryTooLarge&) {
    throw platform::DetailedError(message, messages::DocumentTooLarge(name));
  } catch (const EntryNotFound& error) {
    // A missing entry keeps its message, and says which entry it was.
    throw platform::DetailedError(error.what(), messages::NoSuchEntry(name));
  }
  if (header.uncompressed_size != 0 && data.size() != header.uncompressed_size) {
    throw std::runtime_error(message);
  }
  return data;
}

void CheckMediaType(const EpubArchive& archive) {
  std::string mimetype;
  try {
    mimetype = archive.Read(kMimetypeEntry, kMimetypeSizeLimit);
  } catch (const EntryTooLarge&) {
    throw platform::DetailedError(messages::kInvalidEpubFormat, messages::kMimetypeNotEpub);
  } catch (const EntryNotFound& error) {
    throw platform::DetailedError(error.what(), messages::kNoMimetypeEntry);
  }
  if (CompareTextFold(std::string_view(mimetype), kEpubMediaType) != 0) {
    throw platform::DetailedError(messages::kInvalidEpubFormat, messages::kMimetypeNotEpub);
  }
}

// Everything of an open after the validity check: the archive, its media type, the container,
// the package document, title, author and the proposed paths. Each changes the book as it goes
// and rolls nothing back.
OpenEpubResult ReadBook(Book& book, const std::string& file_name) {
  book.file_name = file_name;
  book.epub_archive.Open(file_name);
  CheckMediaType(book.epub_archive);

  const std::string container =
      ReadDocument(book.epub_archive, kContainerEntry, messages::kContainerCorruptedOrNotFound);
  book.package_document.Parse(container);
  const xml::Element* container_root = book.package_document.RootElement();
  if (container_root == nullptr) throw std::runtime_error(messages::kContainerCorrupted);
  const xml::Element* rootfile = xml::FindByAttribute(*container_root, "rootfile", "media-type",
                                                      kPackageMediaType, /*deep=*/true);
  if (rootfile == nullptr) throw std::runtime_error(messages::kPackageNotReferenced);
  book.package_path = xml::AttributeValue(*rootfile, "full-path");

  const std::string package =
      ReadDocument(book.epub_archive, book.package_path, messages::kPackageCorruptedOrNotFound);
  book.package_document.Parse(package);
  const xml::Element* root = book.package_document.RootElement();
  if (root == nullptr) throw std::runtime_error(messages::kPackageCorrupted);

  OpenEpubResult result;
  if (const xml::Element* metadata = PackageChild(*root, "metadata", "metadata", kOpfNamespace)) {
    result.title =
        PackageChildText(*metadata, "dc:title", "title", kDublinCoreNamespace, messages::kNoTitle);
    result.author = PackageChildText(*metadata, "dc:creator", "creator", kDublinCoreNamespace,
                                     messages::kNoAuthor);
  }
  ProposedPaths paths = ProposePaths(file_name);
  result.project_path = std::move(paths.project_path);
  result.program_path = std::move(paths.program_path);
  result.source_folder = std::move(paths.source_folder);
  return result;
}

// Why a file that is no valid archive is not one: the system's word on opening it, else it
// has no zip directory.
std::string WhyNoArchive(const std::string& file_name) {
  try {
    platform::HeldFile::Open(file_name);
  } catch (const platform::OsError& error) {
    return error.what();
  }
  return messages::kNotAZipArchive;
}

void ResolveBookManifest(Book& book) {
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* manifest =
      root == nullptr ? nullptr : PackageChild(*root, "manifest", "manifest", kOpfNamespace);
  book.manifest = ResolveManifest(manifest, book.package_path, book.epub_archive);
}

}  // namespace

OpenEpubResult OpenEpub(Book& book, const std::string& file_name) {
  if (!book.epub_archive.IsValid(file_name)) {
    throw platform::DetailedError(messages::kInvalidEpubFile, WhyNoArchive(file_name));
  }
  try {
    OpenEpubResult result = ReadBook(book, file_name);
    ResolveBookManifest(book);
    book.encryption = ReadEncryption(book.epub_archive, book.package_document.RootElement());
    return result;
  } catch (...) {
    // A failed open leaves the archive and documents of the steps that ran; what extraction
    // will work on is worked out again from exactly that state, its encryption included as far
    // as it can be read.
    ResolveBookManifest(book);
    try {
      book.encryption = ReadEncryption(book.epub_archive, book.package_document.RootElement());
    } catch (const std::exception&) {
      book.encryption = Encryption();
    }
    throw;
  }
}

}  // namespace lintwick::epub
