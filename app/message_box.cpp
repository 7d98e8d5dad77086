/*
 * Turns captions and texts into box descriptions with the icon and buttons fixed for each kind;
 * nothing is displayed here.
 */
#include "app/message_box.h"

#include "app/messages.h"
#include "app/settings.h"
#include "project/messages.h"

namespace lintwick::app {

// The comparison is by byte: "t" (0x74) is above "." (0x2E) and gets a full stop, "!" (0x21) does
// not. Without the unsigned cast, the last byte of "é", 0xA9, would be negative where char is
// signed. The empty check must come first, as back() needs a character.
std::string ErrorBoxText(const std::string& message) {
  // A last byte of a multi-byte UTF-8 character is above 0x7F, as is the character itself.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

MessageBox ErrorBox(const std::string& message) {
  return {settings::kApplicationTitle, ErrorBoxText(message), BoxIcon::kError, BoxButtons::kOk};
}

MessageBox PlainBox(const std::string& text) {
  return {settings::kApplicationTitle, text, BoxIcon::kNone, BoxButtons::kOk};
}

MessageBox FatalErrorBox(const std::string& text) {
  return {project::messages::kFatalError, text, BoxIcon::kError, BoxButtons::kOk};
}

MessageBox QuestionBox(const std::string& caption, const std::string& text) {
  return {caption, text, BoxIcon::kQuestion, BoxButtons::kYesNo};
}

MessageBox WarningBox(const std::string& caption, const std::string& text) {
  return {caption, text, BoxIcon::kWarning, BoxButtons::kYesNo};
}

}  // namespace lintwick::app
