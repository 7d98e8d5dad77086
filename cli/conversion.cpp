/*
 * Runs one book from opening to report: the choices are merged with what opening the book found,
 * then the conversion is done or only planned. Failures derived from std::exception end up in the
 * result instead of being thrown, so a caller must look at `failure` before it uses the rest.
 */
#include "cli/conversion.h"

#include <set>

#include "cli/messages.h"
#include "cli/system_services.h"
#include "epub/open_epub.h"
#include "project/template_failure.h"

namespace lintwick::cli {

namespace {

project::ProjectInputs InputsOf(const BookChoices& choices, const epub::OpenEpubResult& opened) {
  // Only an unset choice falls back to the book's value; one set to "" is kept as it is.
  project::ProjectInputs inputs;
  inputs.title = choices.title.value_or(opened.title.value_or(""));
  inputs.author = choices.author.value_or(opened.author.value_or(""));
  inputs.program_path = choices.program_path.value_or(opened.program_path);
  inputs.project_path = choices.project_path.value_or(opened.project_path);
  inputs.source_folder = choices.source_folder.value_or(opened.source_folder);
  inputs.template_path = choices.template_path;
  inputs.toc_titles = choices.toc_titles;
  return inputs;
}

std::size_t FilesOf(const epub::Book& book) {
  // A set, because two manifest items with the same target make one file: a.css named twice counts
  // as 1.
  std::set<std::string> targets;
  for (const epub::ManifestItem& item : book.manifest.items) {
    if (item.kind == epub::ManifestItem::Kind::kEntry) targets.insert(item.relative_name);
  }
  return targets.size();
}

}  // namespace

ConversionResult ConvertChosenBook(const BookChoices& choices, epub::ProgressIndicator& progress,
                                   const epub::Notice& notice, unsigned writing_threads,
                                   RunKind kind) {
  ConversionResult result;
  try {
    epub::Book book;
    // OpenEpub fills `book` as well as returning the metadata, so this must come before planning
    // or converting.
    const project::ProjectInputs inputs = InputsOf(choices, epub::OpenEpub(book, choices.book));
    project::BuilderServices services = SystemBuilderServices();
    if (kind == RunKind::kDryRun) {
      result.plan = project::PlanConversion(book, inputs, services);
      if (notice && !result.plan->notice.empty()) notice(result.plan->notice);
    } else {
      project::ConvertBook(book, inputs, services, {progress, {}, notice}, writing_threads);
    }
    result.files = FilesOf(book);
    // Reached only when nothing threw; otherwise the count stays 0 and the report stays empty.
    result.report = epub::ReportOf(book);
  } catch (const project::TemplateFailure& failure) {
    // About the template, which the failure names after the book.
    result.failure = {messages::TemplateFailureText(failure), Failure::Cause::kTemplate,
                      messages::TemplateCause(choices.template_path), 0};
  } catch (...) {
    // Must be called while the exception is still being handled, because it rethrows it to learn
    // its type.
    result.failure = CurrentFailure();
  }
  return result;
}

}  // namespace lintwick::cli
