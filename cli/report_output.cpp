/*
 * Renders one conversion report either as a single-line JSON object or as sentences on a stream.
 * Both forms take their wording for reasons, algorithms and mending steps from the same small
 * helpers, so a change to one of those strings alters the JSON values as well as the printed text.
 * The JSON keeps its arrays even when they are empty, while the printed form leaves out whatever
 * has no entries.
 */
#include "cli/report_output.h"

#include <vector>

#include "cli/json.h"

namespace lintwick::cli {

namespace {

const char* Why(epub::PassedOverItem::Why why) {
  return why == epub::PassedOverItem::Why::kRemote ? "remote" : "absent from the archive";
}

const char* Algorithm(epub::Protection protection) {
  return protection == epub::Protection::kAdobeObfuscation ? "Adobe" : "IDPF";
}

// The result is never empty: an item with no flag set still gets one entry, so the printed line
// has something after its colon and the JSON array at least one element. Several flags can hold at
// once, and their ways are listed in this fixed order.
std::vector<const char*> How(const epub::MendedHref& mended) {
  std::vector<const char*> how;
  if (mended.fragment_dropped) how.push_back("fragment dropped");
  if (mended.percent_decoded) how.push_back("percent-decoded");
  if (mended.dots_resolved) how.push_back("\"..\" resolved");
  if (how.empty()) how.push_back("read as a URL");
  return how;
}

// `id` in parentheses after the href, when the item has one.
std::string Named(const std::string& href, const std::string& id) {
  return "\"" + href + "\"" + (id.empty() ? "" : " (id " + id + ")");
}

// `write` returns only the members of one object; the braces, commas and brackets are added here.
// No items give "[]".
template <typename Item, typename Write>
std::string JsonArray(const std::vector<Item>& items, Write write) {
  std::string array = "[";
  for (const Item& item : items) {
    // The opening bracket alone has size 1, so anything longer means an object is already there
    // and needs a comma after it.
    if (array.size() > 1) array += ", ";
    array += "{" + write(item) + "}";
  }
  return array + "]";
}

}  // namespace

std::string ReportJson(const epub::ConversionReport& report) {
  const std::string passed_over =
      JsonArray(report.passed_over, [](const epub::PassedOverItem& item) {
        return "\"id\": " + JsonString(item.id) + ", \"href\": " + JsonString(item.href) +
               ", \"why\": " + JsonString(Why(item.why));
      });
  const std::string fonts = JsonArray(report.fonts, [](const epub::ObfuscatedFont& font) {
    return "\"id\": " + JsonString(font.id) + ", \"href\": " + JsonString(font.href) +
           ", \"algorithm\": " + JsonString(Algorithm(font.algorithm)) +
           ", \"deobfuscated\": " + (font.deobfuscated ? "true" : "false");
  });
  const std::string mended = JsonArray(report.mended, [](const epub::MendedHref& item) {
    std::string how = "[";
    // Same test as in JsonArray: size 1 is the bare bracket. The closing bracket is added in the
    // return below.
    for (const char* way : How(item)) how += (how.size() > 1 ? ", " : "") + JsonString(way);
    return "\"id\": " + JsonString(item.id) + ", \"href\": " + JsonString(item.href) +
           ", \"entry\": " + JsonString(item.entry_name) + ", \"how\": " + how + "]";
  });
  // An absent content root becomes null, while one that is present but empty goes through
  // JsonString as a value, so a reader can tell the two apart.
  return "{\"passed_over\": " + passed_over + ", \"fonts\": " + fonts + ", \"mended\": " + mended +
         ", \"content_root\": " +
         (report.moved_content_root ? JsonString(*report.moved_content_root) : "null") + "}";
}

void PrintReport(const epub::ConversionReport& report, std::ostream& out) {
  if (report.Empty()) {
    out << "Every manifest item was written as its href names it.\n";
    return;
  }
  for (const epub::PassedOverItem& item : report.passed_over) {
    out << "Passed over " << Named(item.href, item.id) << ": " << Why(item.why) << "\n";
  }
  for (const epub::ObfuscatedFont& font : report.fonts) {
    out << "Font " << Named(font.href, font.id) << ": obfuscated (" << Algorithm(font.algorithm)
        << "), "
        << (font.deobfuscated ? "written de-obfuscated"
                              : "written as the book holds it: the book gives no key")
        << "\n";
  }
  for (const epub::MendedHref& item : report.mended) {
    out << "Href " << Named(item.href, item.id) << " read from \"" << item.entry_name << "\":";
    // The first way follows the colon after a space, later ones after a comma: `: fragment
    // dropped, percent-decoded`.
    const char* separator = " ";
    for (const char* way : How(item)) {
      out << separator << way;
      separator = ", ";
    }
    out << "\n";
  }
  if (report.moved_content_root) {
    // An empty path here means the root folder, which is put in words rather than shown as empty
    // quotes.
    out << "The source folder mirrors "
        << (report.moved_content_root->empty() ? std::string("the book's root folder")
                                               : "\"" + *report.moved_content_root + "\"")
        << ", not the package document's folder: an item lies above it\n";
  }
}

}  // namespace lintwick::cli
