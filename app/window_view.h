// What the workflow needs from the window: its fields, the enabled state of its buttons, the
// instruction text, the progress bar and the cursor. The real window implements it.
#pragma once

#include <string>

#include "epub/extraction/progress.h"

namespace lintwick::app {

// The six edit fields, by their control names.
enum class Field { ttitle, tauthor, fich, texe, tsource, templateedit };
// The push buttons, by their control names.
enum class Button { Button1, Button2, Button3, bselwfp, bselexe, bselfold, bseltemplate, bhelp };

class WindowView {
 public:
  virtual ~WindowView() = default;

  virtual std::string FieldText(Field field) const = 0;
  virtual void SetFieldText(Field field, const std::string& text) = 0;
  virtual void SetFieldEnabled(Field field, bool enabled) = 0;
  virtual void SetButtonEnabled(Button button, bool enabled) = 0;
  virtual void FocusButton(Button button) = 0;
  // The text of `linfo`.
  virtual void SetInfoText(const std::string& text) = 0;

  // The progress bar `prog`.
  virtual void SetProgressVisible(bool visible) = 0;
  virtual epub::ProgressIndicator& Progress() = 0;

  // The application-wide hourglass cursor, or the normal one.
  virtual void SetHourglassCursor(bool hourglass) = 0;
  // Handles the events already waiting, once, so that the bar and the cursor are painted.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace lintwick::app
