// The message boxes of the program, described without a display: caption, text, icon and
// buttons. The prompter shows them.
#pragma once

#include <string>

namespace lintwick::app {

enum class BoxIcon { kNone, kError, kWarning, kQuestion };
enum class BoxButtons { kOk, kYesNo };
enum class BoxAnswer { kOk, kYes, kNo };

struct MessageBox {
  std::string caption;
  std::string text;
  BoxIcon icon = BoxIcon::kNone;
  BoxButtons buttons = BoxButtons::kOk;

  bool operator==(const MessageBox&) const = default;
};

// The message followed by a full stop when its last character comes after "." (U+002E) in
// code order: "Invalid ePUB format" gets one, "Please enter a title for your ebook." does not.
std::string ErrorBoxText(const std::string& message);

// The error box: the application title, the error icon, OK; the full-stop rule applied.
MessageBox ErrorBox(const std::string& message);
// The plain box: the application title, no icon, OK.
MessageBox PlainBox(const std::string& text);
// The project builder's box: "Fatal Error", the error icon, OK.
MessageBox FatalErrorBox(const std::string& text);
// A question with its own caption, the question icon, Yes and No.
MessageBox QuestionBox(const std::string& caption, const std::string& text);
// A warning with its own caption, the warning icon, Yes and No.
MessageBox WarningBox(const std::string& caption, const std::string& text);

}  // namespace lintwick::app
