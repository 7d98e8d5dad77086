// Stand-ins for the user and for Weftpress: a prompter that answers from a script and records
// every box and dialog, and a Weftpress system with a registry, files and a log of starts.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/prompter.h"
#include "app/weftpress.h"

namespace lintwick::app {

// Boxes as a reader of a failed test wants them.
inline void PrintTo(const MessageBox& box, std::ostream* out) {
  *out << "{" << box.caption << " | " << box.text << " | icon " << static_cast<int>(box.icon)
       << " | buttons " << static_cast<int>(box.buttons) << "}";
}

}  // namespace lintwick::app

namespace lintwick::app::test {

struct FolderRequest {
  std::string title;
  std::string folder;
  bool allow_new_folder = false;
};

class ScriptedPrompter : public Prompter {
 public:
  BoxAnswer Show(const MessageBox& box) override {
    boxes.push_back(box);
    if (on_show) on_show(box);
    if (answers.empty()) return box.buttons == BoxButtons::kOk ? BoxAnswer::kOk : BoxAnswer::kNo;
    const BoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool ChooseFile(FileChooser& chooser) override {
    file_dialogs.push_back(chooser);
    if (on_dialog) on_dialog();
    return Answer(chooser.file_name);
  }
  bool ChooseFolder(const std::string& title, std::string& folder, bool allow_new_folder) override {
    folder_requests.push_back({title, folder, allow_new_folder});
    if (on_dialog) on_dialog();
    return Answer(folder);
  }

  // Answers of the Yes/No boxes, in order; an OK box takes none.
  std::deque<BoxAnswer> answers;
  // What the file and folder dialogs return, in order; nullopt or none left is a cancel.
  std::deque<std::optional<std::string>> choices;
  // Called while each box is shown, to look at the window then; a test that throws from it
  // makes the box fail.
  std::function<void(const MessageBox&)> on_show;
  // Called while each file or folder dialog is shown; a test that throws from it makes the
  // dialog fail.
  std::function<void()> on_dialog;

  std::vector<MessageBox> boxes;
  std::vector<FileChooser> file_dialogs;
  std::vector<FolderRequest> folder_requests;

 private:
  bool Answer(std::string& target) {
    if (choices.empty()) return false;
    std::optional<std::string> choice = std::move(choices.front());
    choices.pop_front();
    if (!choice) return false;
    target = *choice;
    return true;
  }
};

class FakeWeftpress : public WeftpressSystem {
 public:
  std::string ReadRegistryString(unsigned root, std::string_view key_path,
                                 std::string_view value_name,
                                 std::string_view default_value) override {
    registry_reads.push_back({root, std::string(key_path) + "|" + std::string(value_name)});
    const auto found = registry.find(std::string(key_path) + "|" + std::string(value_name));
    if (root != 3 || found == registry.end()) return std::string(default_value);
    return found->second;
  }
  bool FileExistsAtWeftpressPath(std::string_view weftpress_path) override {
    return files.contains(std::string(weftpress_path));
  }
  std::optional<std::string> WeftpressPath(std::string_view path) override {
    if (unreachable.contains(std::string(path))) return std::nullopt;
    const auto mapped = weftpress_paths.find(std::string(path));
    return mapped == weftpress_paths.end() ? std::string(path) : mapped->second;
  }
  void StartProgram(std::string_view program, std::string_view document) override {
    if (on_start) on_start();
    started.emplace_back(program, document);
  }
  void OpenWebPage(std::string_view address) override {
    if (on_start) on_start();
    pages.emplace_back(address);
  }

  // Registers Weftpress at `path` in the local machine's hive.
  void Register(const std::string& path) {
    registry["SOFTWARE\\Ostrand Software\\Weftpress 4|FullPath"] = path;
  }

  // "key|value" to text, in the local machine's hive.
  std::map<std::string, std::string> registry;
  std::set<std::string> files;
  // The paths as Weftpress sees them, where they differ; those it cannot reach.
  std::map<std::string, std::string> weftpress_paths;
  std::set<std::string> unreachable;
  // Called as a program is started or a web page opened; a test that throws from it makes the
  // system's call fail.
  std::function<void()> on_start;
  std::vector<std::pair<unsigned, std::string>> registry_reads;
  std::vector<std::pair<std::string, std::string>> started;
  std::vector<std::string> pages;
};

}  // namespace lintwick::app::test
