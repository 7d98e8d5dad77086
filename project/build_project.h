// The second half of a conversion: the Weftpress project archive, written from a template whose
// settings, fields, table of contents and file list are set for the opened book.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commit/transaction.h"
#include "epub/book.h"
#include "platform/platform.h"
#include "project/table_of_contents.h"
#include "project/template_failure.h"

namespace lintwick::project {

// The conversion's parameters: the texts of the window's fields when the builder runs.
struct ProjectInputs {
  std::string title;
  std::string author;
  std::string program_path;
  std::string project_path;
  std::string source_folder;
  std::string template_path;  // the built-in template unless this names an existing file
  TocTitles toc_titles = TocTitles::kFileNames;
};

struct BuilderServices {
  const platform::Clock& clock;
  platform::GuidSource& guids;
  // The bytes of the built-in template.
  std::string_view builtin_template;
  // Where Weftpress's preferences live; platform::AppDataFolder in the program.
  std::string app_data_folder;
  // The path by which Weftpress reaches a path of this system, the form the project records;
  // nullopt when it cannot reach it. platform::WeftpressPath in the program.
  std::function<std::optional<std::string>(std::string_view)> weftpress_path;
};

class ProjectBuilder {
 public:
  ProjectBuilder(ProjectInputs inputs, BuilderServices& services);
  ~ProjectBuilder();

  // Checks that Weftpress reaches every path the project records, that a named template exists
  // and that the project file can be created, then loads the template and checks that its
  // settings and fields can be written: what cannot serve is reported before anything reaches
  // the disk. Throws TemplateFailure for a template that cannot be loaded or is no project,
  // std::runtime_error with the message to show for every other failure.
  void Prepare();
  // Writes the project for the opened book (preparing first when that has not been done) in
  // full, staged in `transaction`, whose commit puts it in place. Throws as Prepare.
  void Write(const epub::Book& book, commit::Transaction& transaction);
  // Whether a project file is there for Write to replace. Throws std::runtime_error with the
  // message to show when one is there that cannot be replaced.
  bool ReplacesProject() const;

 private:
  void WriteFields();
  void WriteSettings(const epub::Book& book);
  // The project archive's bytes, the template's store filled for the opened book.
  std::string ProjectBytes(const epub::Book& book);

  // The template's store with its settings and fields documents, once prepared.
  struct Template;
  // The project's paths as Weftpress names them.
  struct RecordedPaths {
    std::string project;
    std::string program;
    std::string source_folder;
  };
  RecordedPaths MapPaths() const;

  ProjectInputs inputs_;
  BuilderServices& services_;
  RecordedPaths recorded_;
  std::unique_ptr<Template> template_;
};

}  // namespace lintwick::project
