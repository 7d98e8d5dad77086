#include "project/convert_book.h"

#include <stdexcept>

#include "epub/extract_manifest.h"
#include "project/messages.h"

namespace lintwick::project {

bool ConvertBook(const epub::Book& book, const ProjectInputs& inputs, BuilderServices& services,
                 const ConversionDisplay& display) {
  // Blanks count as a title: only an empty one is refused.
  if (inputs.title.empty()) throw std::runtime_error(messages::kEmptyTitle);
  if (display.starting) display.starting();
  ProjectBuilder builder(inputs, services);
  if (!builder.Prepare()) return false;
  // Both halves are written in full before either replaces anything: a failure up to the
  // commit leaves the source folder and the project as they were.
  epub::ExtractedFiles extracted =
      epub::StageManifestFiles(book, inputs.source_folder, display.progress);
  if (!builder.Write(book)) return false;
  extracted.Commit();
  builder.Commit();
  return true;
}

}  // namespace lintwick::project
