// Bytes that load as a field document save to bytes that load again, and saving that second
// document gives the very same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/field_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lintwick::xml;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FieldDocument document;
  try {
    document = LoadFieldDocument(bytes);
  } catch (const FieldDocumentError&) {
    return 0;
  }
  const FieldItem& root = *document.Root();
  ItemText(root, "titre_Text", "");
  if (const FieldItem* section = root.Items().empty() ? nullptr : root.Items().front()) {
    ItemByName(*section, "fenviro");
  }
  const std::string saved = SaveFieldDocument(document);
  FieldDocument reloaded;
  try {
    reloaded = LoadFieldDocument(saved);
  } catch (const FieldDocumentError&) {
    __builtin_trap();  // the writer wrote something its own reader rejects
  }
  if (SaveFieldDocument(reloaded) != saved) __builtin_trap();
  return 0;
}
