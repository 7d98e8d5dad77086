#include "epub/conversion_report.h"

#include <string_view>

#include "xml/tree_document.h"

namespace lintwick::epub {

namespace {

bool HasDotSegment(std::string_view path) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('/', start);
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

MendedHref Mended(const ManifestItem& item, std::string id) {
  const std::string_view href = item.href;
  const std::string_view path = href.substr(0, href.find('#'));
  return {std::move(id),
          item.href,
          item.entry_name,
          path.size() != href.size(),
          path.find('%') != std::string_view::npos,
          HasDotSegment(path)};
}

}  // namespace

ConversionReport ReportOf(const Book& book) {
  ConversionReport report;
  for (const ManifestItem& item : book.manifest.items) {
    if (item.kind == ManifestItem::Kind::kNotAnItem) continue;
    std::string id = xml::AttributeValue(*item.element, "id");
    switch (item.kind) {
      case ManifestItem::Kind::kNotAnItem:
        break;
      case ManifestItem::Kind::kRemote:
        report.passed_over.push_back({std::move(id), item.href, PassedOverItem::Why::kRemote});
        break;
      case ManifestItem::Kind::kMissing:
        report.passed_over.push_back({std::move(id), item.href, PassedOverItem::Why::kAbsent});
        break;
      case ManifestItem::Kind::kEntry: {
        const Protection protection = book.encryption.Of(item.entry_name);
        if (protection == Protection::kIdpfObfuscation ||
            protection == Protection::kAdobeObfuscation) {
          report.fonts.push_back({id, item.href, protection,
                                  book.encryption.DeobfuscationOf(item.entry_name).has_value()});
        }
        if (!item.literal) report.mended.push_back(Mended(item, std::move(id)));
        break;
      }
    }
  }
  if (book.manifest.content_root != PackageFolder(book.package_path)) {
    report.moved_content_root = book.manifest.content_root;
  }
  return report;
}

}  // namespace lintwick::epub
