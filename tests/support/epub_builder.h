// Small EPUBs for tests, on top of ZipBuilder: the container entries and a package document.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/zip_builder.h"

namespace lintwick::test {

inline std::string ContainerXml(std::string_view full_path,
                                std::string_view media_type = "application/oebps-package+xml") {
  return "<?xml version=\"1.0\"?>\n"
         "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
         "  <rootfiles>\n    <rootfile full-path=\"" +
         std::string(full_path) + "\" media-type=\"" + std::string(media_type) +
         "\"/>\n  </rootfiles>\n</container>\n";
}

// A package document with the given metadata children and manifest items (XML text).
inline std::string PackageXml(std::string_view metadata, std::string_view items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\">\n"
         "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
         std::string(metadata) + "</metadata>\n  <manifest>" + std::string(items) +
         "</manifest>\n  <spine/>\n</package>\n";
}

inline std::string Item(std::string_view id, std::string_view href) {
  return "<item id=\"" + std::string(id) + "\" href=\"" + std::string(href) +
         "\" media-type=\"application/xhtml+xml\"/>";
}

// An EPUB whose "mimetype" comes first and whose container points at `package_path`.
class EpubBuilder : public zip::ZipBuilder {
 public:
  explicit EpubBuilder(std::string_view package_path = "OEBPS/content.opf",
                       std::string_view package = PackageXml("<dc:title>T</dc:title>", "")) {
    Add("mimetype", "application/epub+zip");
    Add("META-INF/container.xml", ContainerXml(package_path), zip::kDeflated);
    Add(std::string(package_path), std::string(package), zip::kDeflated);
  }
};

}  // namespace lintwick::test
