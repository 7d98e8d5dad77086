// The window's controls as both front ends make them: one table, in tab order, with each
// control's name, its caption or label, its tooltip and the command it runs; and the two entries
// of the window menu `msys`. A front end walks these tables to create its controls and to wire
// them to FlintwickHandlers::Run, so a caption, a tooltip or a click's handler is written once.
#pragma once

#include <span>

#include "app/window_view.h"

namespace lintwick::app {

// What a button or a menu entry runs, named after its handler.
enum class Command {
  Button1Click,
  Button2Click,
  Button3Click,
  bselwfpClick,
  bselexeClick,
  bselfoldClick,
  bseltemplateClick,
  Help1Click,
  About1Click,
};

enum class ControlKind { kButton, kField, kProgressBar, kInfoLabel };

struct WindowControl {
  ControlKind kind;
  // The control's name: "Button1", "ttitle", "prog", ...
  const char* name;
  // A button's caption ("&" marks its access key), a field's label; "" for the others.
  const char* text = "";
  // Shown while the mouse rests on the control; "" for none.
  const char* tooltip = "";
  // A field's text while it is empty and unfocused; "" for none.
  const char* placeholder = "";
  // Which button or field it is, for the kinds that are one.
  Button button = Button::Button1;
  Field field = Field::ttitle;
  // What a button runs when it is pressed.
  Command command = Command::Button1Click;
};

// Every control of the window in tab order; `linfo`, which takes no focus, comes last.
std::span<const WindowControl> WindowControls();
const WindowControl& ControlOf(Button button);
const WindowControl& ControlOf(Field field);

struct MenuEntry {
  // "Help1", "About1".
  const char* name;
  // "&" marks its access key.
  const char* text;
  // The key that runs the entry from anywhere in the window, as its name ("F1"); "" for none.
  const char* shortcut;
  Command command;
};

// The window menu `msys` in its order.
std::span<const MenuEntry> WindowMenu();

}  // namespace lintwick::app
