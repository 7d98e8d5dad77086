#include "app/qt/application.h"

#include <QApplication>

#include "app/qt/theme.h"
#include "app/qt/uflintwick.h"
#include "app/settings.h"
#include "platform/platform.h"
#include "project/builtin_template.h"

namespace lintwick::app {

int RunLintwick(int argc, char** argv) {
  QApplication application(argc, argv);
  // The title of the plain and error boxes is settings::kApplicationTitle; the window's own
  // caption names it in the task bar.
  QApplication::setApplicationName(settings::kApplicationTitle);
  ApplyCarbonTheme(application);
  Tflintwick window(nullptr, SystemHost(),
                    {platform::SystemClock(), platform::SystemGuidSource(),
                     project::BuiltinTemplate(), platform::AppDataFolder()});
  window.show();
  return QApplication::exec();
}

}  // namespace lintwick::app
