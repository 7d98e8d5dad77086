/*
 * Turns the program's toolkit-neutral requests into Win32 dialogs and turns their results back.
 * Callers pass UTF-8 text, which is widened before each system call, and a chosen file name is
 * converted back. The free functions do the pure translation of flags, filter and extension, and
 * the prompter's methods combine them with the owner window. The message box reports its result as
 * an answer, the choosers as true or false.
 */
#include "app/win32/win32_prompter.h"

#include <commdlg.h>

#include <vector>

#include "app/win32/folder_chooser.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide.h"

namespace lintwick::app {

namespace {

// Room for a long path typed or chosen in the dialog.
constexpr std::size_t kFileBufferLength = 32768;

}  // namespace

UINT MessageBoxFlags(const MessageBox& box) {
  UINT flags = box.buttons == BoxButtons::kYesNo ? MB_YESNO : MB_OK;
  switch (box.icon) {
    case BoxIcon::kError:
      flags |= MB_ICONERROR;
      break;
    case BoxIcon::kWarning:
      flags |= MB_ICONWARNING;
      break;
    case BoxIcon::kQuestion:
      flags |= MB_ICONQUESTION;
      break;
    case BoxIcon::kNone:
      break;
  }
  return flags;
}

std::wstring DialogFilter(const std::string& filter) {
  std::wstring result = platform::Wide(filter);
  for (wchar_t& c : result) {
    if (c == L'|') c = L'\0';
  }
  // A filter that already ends in a bar gets just one more null: "A|*.a|" and "A|*.a" both become
  // A, null, *.a, null, null. An empty filter becomes two nulls.
  if (result.empty() || result.back() != L'\0') result.push_back(L'\0');
  result.push_back(L'\0');
  return result;
}

std::wstring DefaultExtension(const std::string& pattern) {
  const std::size_t dot = pattern.rfind('.');
  // Only the part after the last dot counts, so "*.tar.gz" gives "gz"; a pattern without a dot is
  // taken whole.
  return platform::Wide(dot == std::string::npos ? pattern : pattern.substr(dot + 1));
}

BoxAnswer Win32Prompter::Show(const MessageBox& box) {
  HWND owner = owner_;
  UINT flags = MessageBoxFlags(box);
  // Before the window shows (the Weftpress check at start) a box owned by it would be a window of a
  // hidden one: no taskbar button, and not brought to the front. It belongs to the program
  // instead, still modal to everything the program has.
  if (owner != nullptr && !IsWindowVisible(owner)) {
    owner = nullptr;
    flags |= MB_TASKMODAL | MB_SETFOREGROUND;
  }
  const int answer = ::MessageBoxW(owner, platform::Wide(box.text).c_str(),
                                   platform::Wide(box.caption).c_str(), flags);
  if (answer == IDYES) return BoxAnswer::kYes;
  if (answer == IDNO) return BoxAnswer::kNo;
  // Reached for OK and for a failed call, which returns 0; a yes/no question then counts as No, so
  // only an explicit Yes agrees.
  return box.buttons == BoxButtons::kYesNo ? BoxAnswer::kNo : BoxAnswer::kOk;
}

bool Win32Prompter::ChooseFile(FileChooser& chooser) {
  // The dialog structure keeps bare pointers into these strings and the buffer, so they must stay
  // alive and unchanged until the dialog returns.
  const std::wstring filter = DialogFilter(chooser.filter);
  const std::wstring title = platform::Wide(chooser.title);
  const std::wstring extension = DefaultExtension(chooser.default_extension);
  std::vector<wchar_t> file(kFileBufferLength, L'\0');
  const std::wstring name = platform::Wide(chooser.file_name);
  // The strict comparison leaves room for the closing null: at most 32767 characters are copied,
  // and a longer name leaves the field empty.
  if (name.size() < file.size()) name.copy(file.data(), name.size());

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  const bool open = chooser.kind == FileChooser::Kind::kOpen;
  dialog.Flags |= open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
  static const auto open_dialog =
      platform::SystemFunction<decltype(::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
  static const auto save_dialog =
      platform::SystemFunction<decltype(::GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
  const auto show = open ? open_dialog : save_dialog;
  // Returning here on cancel or failure leaves the caller's file name as it was.
  if (show == nullptr || !show(&dialog)) return false;
  chooser.file_name = platform::Utf8(file.data());
  return true;
}

bool Win32Prompter::ChooseFolder(const std::string& title, std::string& folder,
                                 bool allow_new_folder) {
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  return app::ChooseFolder(title, folder, owner_, allow_new_folder);
}

}  // namespace lintwick::app
