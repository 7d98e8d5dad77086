// The dark theme "Carbon", stored among the program's resources and applied to the whole
// application at start.
#pragma once

class QApplication;

namespace lintwick::app {

// False when the theme is missing from the resources; the application keeps its own look then.
bool ApplyCarbonTheme(QApplication& application);

}  // namespace lintwick::app
