// The state of the opened book, owned by whoever runs the conversion (the main window or the
// command line) for its whole life: the held archive, its package document and what was worked
// out from it.
#pragma once

#include <string>

#include "epub/fonts/encryption.h"
#include "epub/zip/epub_archive.h"
#include "epub/manifest_resolution.h"
#include "xml/tree_document.h"

namespace lintwick::epub {

struct Book {
  // The path of the book last opened, as it was given.
  std::string file_name;
  EpubArchive epub_archive;
  // The container document, then the package document; a lone "root" element before any open.
  xml::TreeDocument package_document;
  // The package document's entry name, exactly as container.xml gives it.
  std::string package_path;
  // Worked out once after a successful open; serves extraction and the project builder.
  ManifestResolution manifest;
  // What META-INF/encryption.xml lists: fonts to de-obfuscate, content that is encrypted.
  Encryption encryption;
};

}  // namespace lintwick::epub
