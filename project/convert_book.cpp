#include "project/convert_book.h"

#include <stdexcept>

#include "commit/place_hold.h"
#include "commit/place_survey.h"
#include "commit/transaction.h"
#include "epub/extraction/extract_manifest.h"
#include "project/messages.h"

namespace lintwick::project {

namespace {

// Blanks count as a title: only an empty one is refused.
void CheckTitle(const ProjectInputs& inputs) {
  if (inputs.title.empty()) throw std::runtime_error(messages::kEmptyTitle);
}

// The builder prepared and the book's files checked: what can be known before any place is held.
void Prepare(const epub::Book& book, const ProjectInputs& inputs, ProjectBuilder& builder) {
  builder.Prepare();
  epub::CheckManifestFiles(book, inputs.source_folder, epub::FileNames::kWindows);
}

}  // namespace

void ConvertBook(const epub::Book& book, const ProjectInputs& inputs, BuilderServices& services,
                 const ConversionDisplay& display, unsigned writing_threads) {
  CheckTitle(inputs);
  if (display.starting) display.starting();
  ProjectBuilder builder(inputs, services);
  Prepare(book, inputs, builder);
  // Both halves are staged in full before either replaces anything, and the commit gives all
  // their names or none: the source folder and the project are either as they were or new.
  const commit::PlaceHold hold(book.file_name, inputs.source_folder, inputs.project_path);
  if (display.notice && !hold.notice().empty()) display.notice(hold.notice());
  commit::Transaction transaction(hold);
  epub::StageManifestFiles(book, inputs.source_folder, display.progress, transaction,
                           writing_threads);
  try {
    builder.Write(book, transaction);
  } catch (const std::runtime_error&) {
    // A project that cannot be written beside a source folder moved meanwhile: the move is
    // the cause.
    transaction.CheckWatched();
    throw;
  }
  transaction.Commit();
}

ConversionPlan PlanConversion(const epub::Book& book, const ProjectInputs& inputs,
                              BuilderServices& services) {
  CheckTitle(inputs);
  ProjectBuilder builder(inputs, services);
  Prepare(book, inputs, builder);
  ConversionPlan plan;
  plan.notice = commit::SurveyPlaces(inputs.source_folder, inputs.project_path);
  plan.source_folder = inputs.source_folder;
  plan.source = epub::PlanManifestFiles(book, inputs.source_folder);
  plan.project = inputs.project_path;
  plan.project_exists = builder.ReplacesProject();
  return plan;
}

}  // namespace lintwick::project
