// Step 2, second half: the Weftpress project archive, written from a template whose settings,
// fields, table of contents and file list are set for the opened book.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "epub/book.h"
#include "platform/platform.h"

namespace lintwick::project {

// The conversion's parameters: the texts of the window's fields when the builder runs.
struct ProjectInputs {
  std::string title;
  std::string author;
  std::string program_path;
  std::string project_path;
  std::string source_folder;
  std::string template_path;  // the built-in template unless this names an existing file
};

// Shows the builder's own message boxes.
class BuilderPrompter {
 public:
  virtual ~BuilderPrompter() = default;
  // The error box, for a template that cannot be loaded.
  virtual void ShowError(const std::string& message) = 0;
  // The normal cursor back, then the "Fatal Error" box.
  virtual void ShowFatalError(const std::string& message) = 0;
};

struct BuilderServices {
  const platform::Clock& clock;
  platform::GuidSource& guids;
  BuilderPrompter& prompter;
  // The bytes of the built-in template.
  std::string_view builtin_template;
  // Where Weftpress's preferences live; platform::AppDataFolder in the program.
  std::string app_data_folder;
};

class ProjectBuilder {
 public:
  ProjectBuilder(ProjectInputs inputs, BuilderServices& services);
  ~ProjectBuilder();

  // Loads the template and checks that its settings and fields can be written, so that a
  // template that cannot serve is reported before anything reaches the disk. False after a
  // failure the builder has shown in its own box; other failures raise std::runtime_error.
  bool PrepareTemplate();
  // Writes the project for the opened book (preparing the template first when that has not
  // been done). True when the archive was written; false and raises as PrepareTemplate.
  bool Build(const epub::Book& book);

 private:
  void WriteFields();
  void WriteSettings(const epub::Book& book);
  void SaveProject();

  // The template's store with its settings and fields documents, once prepared.
  struct Template;

  ProjectInputs inputs_;
  BuilderServices& services_;
  std::unique_ptr<Template> template_;
};

// PrepareTemplate and Build in one call.
bool BuildProject(const epub::Book& book, const ProjectInputs& inputs, BuilderServices& services);

}  // namespace lintwick::project
