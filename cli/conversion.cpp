#include "cli/conversion.h"

#include <set>

#include "cli/messages.h"
#include "cli/system_services.h"
#include "epub/open_epub.h"
#include "project/convert_book.h"

namespace lintwick::cli {

namespace {

// The builder's boxes, kept as the book's failure: each is about the template.
class KeptPrompter : public project::BuilderPrompter {
 public:
  explicit KeptPrompter(const std::string& template_path)
      : template_(messages::TemplateCause(template_path)) {}
  void ShowError(const std::string& message) override { Keep(message); }
  void ShowFatalError(const std::string& message) override { Keep(messages::FatalError(message)); }
  const Failure& failure() const { return failure_; }

 private:
  void Keep(const std::string& message) {
    failure_ = {message, Failure::Cause::kTemplate, template_, 0};
  }
  std::string template_;
  Failure failure_;
};

project::ProjectInputs InputsOf(const BookChoices& choices, const epub::OpenEpubResult& opened) {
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
  std::set<std::string> targets;
  for (const epub::ManifestItem& item : book.manifest.items) {
    if (item.kind == epub::ManifestItem::Kind::kEntry) targets.insert(item.relative_name);
  }
  return targets.size();
}

}  // namespace

ConversionResult ConvertChosenBook(const BookChoices& choices, epub::ProgressIndicator& progress,
                                   const epub::Notice& notice, unsigned writing_threads) {
  ConversionResult result;
  try {
    epub::Book book;
    const project::ProjectInputs inputs = InputsOf(choices, epub::OpenEpub(book, choices.book));
    KeptPrompter prompter(inputs.template_path);
    project::BuilderServices services = SystemBuilderServices(prompter);
    if (!project::ConvertBook(book, inputs, services, {progress, {}, notice}, writing_threads)) {
      result.failure = prompter.failure();
      return result;
    }
    result.files = FilesOf(book);
    result.report = epub::ReportOf(book);
  } catch (...) {
    result.failure = CurrentFailure();
  }
  return result;
}

}  // namespace lintwick::cli
