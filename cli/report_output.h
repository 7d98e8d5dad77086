// The report of a conversion as the command line gives it: a JSON object, or words.
#pragma once

#include <ostream>
#include <string>

#include "epub/conversion_report.h"

namespace lintwick::cli {

// {"passed_over": [{"id", "href", "why"}], "fonts": [{"id", "href", "algorithm",
// "deobfuscated"}], "mended": [{"id", "href", "entry", "how": [...]}], "content_root": "..." or
// null}
std::string ReportJson(const epub::ConversionReport& report);

// A line for each thing the report holds, or one that says there is nothing.
void PrintReport(const epub::ConversionReport& report, std::ostream& out);

}  // namespace lintwick::cli
