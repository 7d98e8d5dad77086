/*
 * Turns a template archive into the bytes of a project and stages them in a transaction. Prepare
 * maps the paths, checks the places, and loads the template into a store beside its parsed
 * settings and fields. Write then changes those documents, puts them back into the store as
 * entries, adds the table of contents and the file list, and packs the store. The loaded template
 * is the state the two steps share and is used up by one project, so a further Write prepares
 * again.
 */
#include "project/build_project.h"

#include <sstream>
#include <stdexcept>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "commit/messages.h"
#include "compression/raw_deflate.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/text_helpers.h"
#include "project/home_page.h"
#include "project/messages.h"
#include "project/path_rules.h"
#include "project/table_of_contents.h"
#include "xml/field_document.h"
#include "xml/tree_document.h"

namespace lintwick::project {

using archive::TQFichMag;
using archive::TZipFile;

namespace {

constexpr const char* kSettingsEntry = "settings.xml";
constexpr const char* kFieldsEntry = "fields.xml";
constexpr const char* kTocEntry = "toc.xml";
constexpr const char* kFilesEntry = "files.xml";
constexpr const char* kEmptyFileList =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?><wffiles><root></root></wffiles>";
constexpr const char* kFormatVersion = "45000";
// Prepare demands these items and WriteFields later sets them through RequiredItem. A name set
// there but absent here would be missed by Prepare and fail only when the project is being
// written. "comp_Text", "mel_Text" and "homeurl_Text" are left out because a template may lack
// them.
constexpr const char* kRequiredFields[] = {"titre_Text", "tfichdesc_Text", "wintitle_Text",
                                           "fich_Text", "pubguid_Text"};
// Weftpress's settings.xml is under a kilobyte. A tree document takes some 200 bytes of memory
// for each element, which may be written in 4 bytes ("<a/>"): the limit keeps a template's
// settings within a few hundred megabytes of memory at most. (fields.xml has the field
// document's own limit.)
constexpr std::size_t kMaxSettingsSize = 1024 * 1024;

std::string PreferencesPath(const std::string& app_data_folder) {
  const char separator = platform::Separator(platform::kNativePathStyle);
  return platform::WithTrailingSeparator(app_data_folder) + "Ostrand Software" + separator +
         "Weftpress 4" + separator + "wfprefer.xml";
}

// One entry's bytes through the store's stream interface, moved out of the stream.
std::string EntryBytes(const TQFichMag& store, std::string_view name) {
  std::stringstream stream;
  store.GetEntry(name, stream);
  return std::move(stream).str();
}

void PutEntry(TQFichMag& store, std::string_view name, std::string bytes) {
  store.AddEntry(name, std::move(bytes));
}

// The template's settings.xml, or an error that names it.
void LoadSettings(const TQFichMag& store, xml::TreeDocument& settings) {
  const std::string bytes = EntryBytes(store, kSettingsEntry);
  if (bytes.size() > kMaxSettingsSize) {
    // The shift turns bytes into megabytes for the message: 1048576 >> 20 is 1.
    throw std::runtime_error(messages::SettingsTooLarge(kMaxSettingsSize >> 20));
  }
  try {
    settings.LoadDocument(bytes, xml::limits::kMaxDepth);
  } catch (const xml::TreeDocumentError& error) {
    throw std::runtime_error(messages::SettingsUnreadable(error.what()));
  }
}

// The template's fields.xml, or an error that names it.
xml::FieldDocument LoadFields(const TQFichMag& store) {
  try {
    return xml::LoadFieldDocument(EntryBytes(store, kFieldsEntry));
  } catch (const xml::FieldDocumentError& error) {
    throw std::runtime_error(messages::FieldsUnreadable(error.what()));
  }
}

xml::FieldItem& RequiredItem(const xml::FieldItem& section, const char* name) {
  xml::FieldItem* item = xml::ItemByName(section, name);
  if (item == nullptr) throw std::runtime_error(messages::FieldsLackItem(name));
  return *item;
}

}  // namespace

// main_settings and field_section point into the documents held beside them, so they are set only
// after those are loaded, and the struct is handed on by its unique_ptr instead of being copied.
// Dropping the struct ends the documents and the pointers together.
struct ProjectBuilder::Template {
  explicit Template(const platform::Clock& clock) : store(clock) {}
  TQFichMag store;
  xml::TreeDocument settings;
  xml::Element* main_settings = nullptr;
  xml::FieldDocument fields;
  xml::FieldItem* field_section = nullptr;
};

// The services are kept by reference and must outlive the builder; the inputs become its own.
ProjectBuilder::ProjectBuilder(ProjectInputs inputs, BuilderServices& services)
    : inputs_(std::move(inputs)), services_(services) {}

// Defined here because the unique_ptr needs the complete Template to delete it, and the header
// only declares that type.
ProjectBuilder::~ProjectBuilder() = default;

ProjectBuilder::RecordedPaths ProjectBuilder::MapPaths() const {
  const auto map = [this](const std::string& path) {
    std::optional<std::string> recorded = services_.weftpress_path(path);
    if (!recorded) throw std::runtime_error(messages::WeftpressCannotReach(path));
    return *std::move(recorded);
  };
  // Braces evaluate from left to right, so when several paths cannot be reached the error names
  // the project before the program and the program before the source folder.
  return {map(inputs_.project_path), map(inputs_.program_path), map(inputs_.source_folder)};
}

// The old template goes first and the new one is built in a local, which becomes template_ only
// after the last check. A Prepare that throws thus leaves the builder unprepared, and Write would
// run it anew instead of using a half-checked template.
void ProjectBuilder::Prepare() {
  template_.reset();
  recorded_ = MapPaths();
  // A template the user named is the one to use: one that is not there is no reason to fall
  // back silently on the built-in one.
  if (!inputs_.template_path.empty() && !platform::FileExists(inputs_.template_path)) {
    throw std::runtime_error(messages::TemplateNotFound(inputs_.template_path));
  }
  try {
    platform::CheckCreatable(inputs_.project_path);
  } catch (const platform::OsError& error) {
    throw commit::messages::CannotCreateFile(inputs_.project_path, error);
  }
  TZipFile archive(services_.clock);
  try {
    if (!inputs_.template_path.empty()) {
      archive.LoadFromFile(inputs_.template_path);
    } else {
      std::istringstream builtin{std::string(services_.builtin_template)};
      archive.LoadFromStream(builtin);
    }
  } catch (const std::exception& error) {
    // A template that cannot be read as an archive is a kError with the reader's own text; one
    // whose entries cannot be unpacked into the store, below, is a kFatalError.
    throw TemplateFailure(FailureKind::kError, error.what());
  }
  auto loaded = std::make_unique<Template>(services_.clock);
  try {
    // The built-in template was packed by this codec: its entries that the project takes
    // unchanged keep their deflated bytes, which deflating them again would give.
    if (inputs_.template_path.empty()) {
      loaded->store.LoadFromOwnZip(archive);
    } else {
      loaded->store.LoadFromZip(archive);
    }
  } catch (const std::exception& error) {
    throw TemplateFailure(FailureKind::kFatalError, messages::UnpackingFailed(error.what()));
  }

  LoadSettings(loaded->store, loaded->settings);
  // A document without a root leaves main_settings null and ends in the same failure as one
  // without "mainsettings".
  if (const xml::Element* root = loaded->settings.RootElement()) {
    loaded->main_settings = xml::ChildByName(*root, "mainsettings");
  }
  if (loaded->main_settings == nullptr) {
    throw TemplateFailure(FailureKind::kFatalError, messages::kInvalidProjectFile);
  }

  loaded->fields = LoadFields(loaded->store);
  const xml::FieldItem* root = loaded->fields.Root();
  if (root == nullptr || root->Items().empty()) {
    throw std::runtime_error(messages::kFieldsWithoutSection);
  }
  // Only the first item below the root serves as the section; WriteFields does not touch any
  // further ones.
  loaded->field_section = root->Items().front();
  // The returned item is not needed here: the call is made for the exception it throws when a name
  // is missing.
  for (const char* name : kRequiredFields) RequiredItem(*loaded->field_section, name);
  template_ = std::move(loaded);
}

// Needs a prepared template_, and the entries must be in the store before SaveToZip packs it. The
// template is dropped at the end because it now holds this book's texts.
std::string ProjectBuilder::ProjectBytes(const epub::Book& book) {
  WriteFields();
  WriteSettings(book);
  // Deflated as it is written: a book of many chapters makes a large one.
  compression::RawDeflater toc;
  WriteTableOfContents(book, inputs_.toc_titles, [&](std::string_view piece) { toc.Add(piece); });
  template_->store.AddDeflatedEntry(kTocEntry, toc.Finish(), toc.crc32(), toc.size());
  PutEntry(template_->store, kFilesEntry, kEmptyFileList);
  std::string bytes = template_->store.SaveToZip()->SaveToString();
  template_.reset();
  return bytes;
}

void ProjectBuilder::Write(const epub::Book& book, commit::Transaction& transaction) {
  if (!template_) Prepare();
  const std::string bytes = ProjectBytes(book);
  const std::string& project = inputs_.project_path;
  // Asked before the staged file is created, so a project that cannot be replaced fails with
  // nothing staged for it.
  const bool replaces = ReplacesProject();
  try {
    bool existed = false;
    const std::string staged = transaction.StagedName(project);
    const auto file = platform::StagingFile::Create(staged, &existed);
    // The transaction learns of the file once it has been created and counts it once it is
    // finished. A staged file that was already there is written again but neither added nor
    // counted.
    if (!existed) transaction.AddFile(project, replaces);
    file->Write(bytes.data(), bytes.size());
    file->Finish();
    if (!existed) transaction.CountStagedFile();
  } catch (const platform::OsError& error) {
    throw commit::messages::CannotCreateFile(project, error);
  }
}

bool ProjectBuilder::ReplacesProject() const {
  const std::string& project = inputs_.project_path;
  // Checked as the transaction's commit will meet it: the same file, or none.
  if (!platform::PathExists(project)) return false;
  try {
    platform::CheckReplaceable(project);
  } catch (const platform::OsError& error) {
    throw commit::messages::CannotCreateFile(project, error);
  }
  return true;
}

void ProjectBuilder::WriteFields() {
  xml::FieldItem& section = *template_->field_section;
  RequiredItem(section, "titre_Text").SetText(inputs_.title);
  RequiredItem(section, "tfichdesc_Text").SetText(messages::Description(inputs_.title));
  if (xml::FieldItem* author = xml::ItemByName(section, "comp_Text")) {
    author->SetText(inputs_.author);
  }
  // Weftpress's own contact settings, when it has any; nothing about them may stop the
  // conversion.
  try {
    if (!services_.app_data_folder.empty()) {
      const std::string path = PreferencesPath(services_.app_data_folder);
      if (platform::FileExists(path)) {
        const xml::FieldDocument preferences = xml::LoadFieldDocumentFile(path);
        const xml::FieldItem* environment = preferences.Root() == nullptr
                                                ? nullptr
                                                : xml::ItemByName(*preferences.Root(), "fenviro");
        if (environment != nullptr) {
          for (const char* name : {"mel_Text", "homeurl_Text"}) {
            // A missing or empty preference leaves the template's value in place, and a section
            // without the item is passed over.
            const std::string value = xml::ItemText(*environment, name, "");
            xml::FieldItem* item = xml::ItemByName(section, name);
            if (!value.empty() && item != nullptr) item->SetText(value);
          }
        }
      }
    }
  } catch (const std::exception&) {
  }
  RequiredItem(section, "wintitle_Text").SetText(inputs_.title);
  RequiredItem(section, "fich_Text").SetText(recorded_.program);
  // Drawn anew for each project; AppRGUID in the settings gets its own from a second call.
  RequiredItem(section, "pubguid_Text").SetText(services_.guids.NewGuid());
  PutEntry(template_->store, kFieldsEntry, xml::SaveFieldDocument(template_->fields));
}

// The recorded values are Weftpress's, a Windows program's, on every system: its paths, with the
// path rules in Windows style.
void ProjectBuilder::WriteSettings(const epub::Book& book) {
  constexpr platform::PathStyle kWeftpressStyle = platform::PathStyle::kWindows;
  std::string href = FindHomePage(book);
  platform::ReplaceAll(href, "/", "\\");
  const std::string source =
      platform::WithTrailingSeparator(recorded_.source_folder, kWeftpressStyle);
  const std::string project_folder = platform::FolderPart(recorded_.project, kWeftpressStyle);
  xml::Element& settings = *template_->main_settings;
  xml::SetChildText(settings, "Version", kFormatVersion);
  xml::SetChildText(settings, "Homepage", source + href);
  xml::SetChildText(settings, "SourceFolder", source);
  xml::SetChildText(settings, "DateTime", platform::RegionalDateTime(services_.clock.Now()));
  xml::SetChildText(settings, "LiveFolder", "true");
  xml::SetChildText(settings, "AppRGUID", services_.guids.NewGuid());
  xml::SetChildText(settings, "ProjectPath", project_folder);
  xml::SetChildText(settings, "ProjectFullPath", recorded_.project);
  xml::SetChildText(settings, "RelativeHomepage",
                    RelativeHomepagePath(href, recorded_.source_folder, kWeftpressStyle));
  xml::SetChildText(settings, "RelativeProject",
                    RelativeFolderPath(project_folder, source, kWeftpressStyle));
  PutEntry(template_->store, kSettingsEntry, template_->settings.SaveDocument());
}

}  // namespace lintwick::project
