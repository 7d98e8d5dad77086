#include "app/qt/application.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/qt/theme.h"
#include "app/qt/uflintwick.h"
#include "app/settings.h"
#include "lintwick_version.h"
#include "platform/platform.h"
#include "project/builtin_template.h"

namespace lintwick::app {

namespace {

constexpr const char* kUsage =
    "Usage: lintwick [BOOK.epub]\n"
    "Opens Lintwick's window; a book named here is opened as if it had been dropped on it.\n"
    "  lintwick --help | --version\n";

// Whether Qt has a display to show the window on: without one it would abort with a message
// about its platform plugin, which does not say what to do.
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int RunLintwick(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "--version") {
    std::cout << (first == "--help" ? std::string(kUsage)
                                    : std::string("lintwick ") + kVersion + "\n");
    return 0;
  }
  if (!HasDisplay()) {
    std::cerr << "lintwick: there is no display to show the window on (DISPLAY is not set).\n"
                 "Start it in a desktop session, or under a virtual X server: xvfb-run -a "
                 "lintwick; lintwick-cli converts books without a window.\n";
    return 1;
  }
  // The first field lays out its text and so loads the system's font configuration, about ten
  // milliseconds of parsing that would hold up the window. It is read meanwhile, while Qt
  // connects to the display; Qt then finds it loaded.
  std::thread font_configuration([] { FcInit(); });
  QApplication application(argc, argv);
  font_configuration.join();
  // The title of the plain and error boxes is settings::kApplicationTitle; the window's own
  // caption names it in the task bar.
  QApplication::setApplicationName(settings::kApplicationTitle);
  QApplication::setApplicationVersion(kVersion);
  ApplyCarbonTheme(application);
  Tflintwick window(nullptr, PlatformWeftpressSystem(),
                    {platform::SystemClock(), platform::SystemGuidSource(),
                     project::BuiltinTemplate(), platform::AppDataFolder()});
  window.show();
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments().mid(1)) {
    arguments.push_back(argument.toStdString());
  }
  window.handlers().OpenBookFromCommandLine(arguments);
  return QApplication::exec();
}

}  // namespace lintwick::app
