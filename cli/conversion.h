// A conversion of one book as the command line runs it, for one book and for each of a batch:
// the inputs filled, the builder's boxes and every failure kept as the book's failure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/failure.h"
#include "epub/conversion_report.h"
#include "epub/extraction/extract_manifest.h"
#include "epub/extraction/progress.h"
#include "project/build_project.h"
#include "project/convert_book.h"

namespace lintwick::cli {

// What the command line chose for the book; what it leaves unset is the book's own metadata or
// the proposed path.
struct BookChoices {
  std::string book;  // a full path
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> program_path;  // full paths, or ""
  std::optional<std::string> project_path;
  std::optional<std::string> source_folder;
  std::string template_path;  // a full path, or "" for the built-in template
  project::TocTitles toc_titles = project::TocTitles::kFileNames;
};

// Whether the conversion is done, or only planned: checked as far as it can be before writing,
// and told.
enum class RunKind { kConvert, kDryRun };

struct ConversionResult {
  std::optional<Failure> failure;
  std::size_t files = 0;          // written, one for each target however many items name it
  epub::ConversionReport report;  // of a conversion done or planned
  std::optional<project::ConversionPlan> plan;  // of a dry run that met no failure
};

// Opens the book and converts it, or plans its conversion. `notice` tells what the run did, or
// would do, with an interrupted one's files; the book's files are written on at most
// `writing_threads` threads (0: as many as the machine has cores).
ConversionResult ConvertChosenBook(const BookChoices& choices, epub::ProgressIndicator& progress,
                                   const epub::Notice& notice, unsigned writing_threads,
                                   RunKind kind = RunKind::kConvert);

}  // namespace lintwick::cli
