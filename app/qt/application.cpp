#include "app/qt/application.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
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

int RunLintwick(int argc, char** argv) {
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
  Tflintwick window(nullptr, SystemHost(),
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
