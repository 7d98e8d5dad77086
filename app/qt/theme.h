// The dark theme "Carbon", stored among the program's resources and applied to the whole
// application at start.
#pragma once

class QApplication;
class QLineEdit;

namespace lintwick::app {

// False when the theme is missing from the resources; the application keeps its own look then.
bool ApplyCarbonTheme(QApplication& application);

// The field's placeholder in the theme's disabled text colour, whether the field is enabled or
// not, for the field's life. Under the style sheet Qt derives a placeholder from the text colour at
// half its opacity, which on an enabled field is brighter than that, and on a disabled one dimmer.
void UseMutedPlaceholder(QLineEdit& field);

}  // namespace lintwick::app
