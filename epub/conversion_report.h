// What converting a book passes over or changes on its way, worked out from the opened book
// before anything is written, so that a publisher sees what the compiled program will lack or
// hold otherwise than the book's package document says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "epub/book.h"

namespace lintwick::epub {

struct PassedOverItem {
  enum class Why { kAbsent, kRemote };
  std::string id;
  std::string href;
  Why why = Why::kAbsent;
};

struct ObfuscatedFont {
  std::string id;
  std::string href;
  Protection algorithm = Protection::kIdpfObfuscation;
  // False when the book gives no key for it: the font is written as the book holds it.
  bool deobfuscated = true;
};

// An item found only once its href was read as a URL.
struct MendedHref {
  std::string id;
  std::string href;
  std::string entry_name;  // the archive entry it was read from
  bool fragment_dropped = false;
  bool percent_decoded = false;
  bool dots_resolved = false;  // "." or ".." segments
};

struct ConversionReport {
  std::vector<PassedOverItem> passed_over;
  std::vector<ObfuscatedFont> fonts;
  std::vector<MendedHref> mended;
  // The archive folder that the source folder mirrors when it is not the package document's
  // folder (an item lies above it): "" for the archive's root, else ending in "/".
  std::optional<std::string> moved_content_root;

  bool Empty() const {
    return passed_over.empty() && fonts.empty() && mended.empty() && !moved_content_root;
  }
};

ConversionReport ReportOf(const Book& book);

}  // namespace lintwick::epub
