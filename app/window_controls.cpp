/*
 * Keeps the window's controls and its menu as two constant tables and looks up single controls in
 * the first. WindowControls and WindowMenu hand out the whole tables, while both ControlOf
 * overloads go through Find to reach the row of one button or field. The tables have static
 * storage, so the spans and references returned stay valid for the whole run, and no call has to
 * come before another.
 */
#include "app/window_controls.h"

#include <algorithm>
#include <stdexcept>

namespace lintwick::app {

namespace {

using enum ControlKind;

// A member that a row leaves out takes its default from WindowControl, so `prog`, `linfo` and the
// field rows also carry Button1 and Button1Click. Check `kind` before reading `button`, `field` or
// `command`.
constexpr WindowControl kControls[] = {
    {.kind = kButton,
     .name = "Button1",
     .text = "1) Open epub...",
     .button = Button::Button1,
     .command = Command::Button1Click},
    {.kind = kButton,
     .name = "Button2",
     .text = "2) Convert",
     .button = Button::Button2,
     .command = Command::Button2Click},
    {.kind = kButton,
     .name = "Button3",
     .text = "3) Open Project",
     .button = Button::Button3,
     .command = Command::Button3Click},
    {.kind = kField, .name = "ttitle", .text = "Ebook Title:", .field = Field::ttitle},
    {.kind = kField, .name = "tauthor", .text = "Ebook Author:", .field = Field::tauthor},
    {.kind = kField, .name = "fich", .text = "Output Project File (.WFPX):", .field = Field::fich},
    {.kind = kField, .name = "texe", .text = "Output .EXE file:", .field = Field::texe},
    {.kind = kField,
     .name = "tsource",
     .text = "Path to the source folder:",
     .field = Field::tsource},
    {.kind = kField,
     .name = "templateedit",
     .text = "Template WFPX file (optional)",
     .placeholder = "No template used",
     .field = Field::templateedit},
    {.kind = kButton,
     .name = "bselwfp",
     .text = "Browse...",
     .tooltip = "Select where you want to place your WFPX file.",
     .button = Button::bselwfp,
     .command = Command::bselwfpClick},
    {.kind = kButton,
     .name = "bselexe",
     .text = "Browse...",
     .tooltip = "Select where you want to place your publication file.",
     .button = Button::bselexe,
     .command = Command::bselexeClick},
    {.kind = kButton,
     .name = "bselfold",
     .text = "Browse...",
     .tooltip = "Select where you want to place extracted files.",
     .button = Button::bselfold,
     .command = Command::bselfoldClick},
    {.kind = kButton,
     .name = "bseltemplate",
     .text = "Browse...",
     .tooltip = "Select an existing template",
     .button = Button::bseltemplate,
     .command = Command::bseltemplateClick},
    {.kind = kProgressBar, .name = "prog"},
    // The help button runs the menu entry's handler.
    {.kind = kButton,
     .name = "bhelp",
     .text = "&Help",
     .button = Button::bhelp,
     .command = Command::Help1Click},
    {.kind = kInfoLabel, .name = "linfo"},
};

// Filled by position: the first three members are all strings, so swapping two of them would still
// compile.
constexpr MenuEntry kMenu[] = {
    {"Help1", "&Help", "F1", Command::Help1Click},
    {"About1", "About...", "", Command::About1Click},
};

// Scans from the top and returns the first matching row itself, not a copy.
template <typename Key, typename Match>
const WindowControl& Find(Key key, Match match) {
  const auto found =
      std::find_if(std::begin(kControls), std::end(kControls),
                   [&](const WindowControl& control) { return match(control, key); });
  // Reached when an enumerator has no row in the table; the compiler does not check that.
  if (found == std::end(kControls)) throw std::logic_error("the window has no such control");
  return *found;
}

}  // namespace

std::span<const WindowControl> WindowControls() {
  return kControls;
}

const WindowControl& ControlOf(Button button) {
  return Find(button, [](const WindowControl& control, Button wanted) {
    return control.kind == kButton && control.button == wanted;
  });
}

// The test of `kind` is essential: the Button1 row comes first and its unset `field` defaults to
// ttitle, so without the test a search for ttitle would return that button.
const WindowControl& ControlOf(Field field) {
  return Find(field, [](const WindowControl& control, Field wanted) {
    return control.kind == kField && control.field == wanted;
  });
}

std::span<const MenuEntry> WindowMenu() {
  return kMenu;
}

}  // namespace lintwick::app
