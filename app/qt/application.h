// The program's start: the application, its title and theme, the window, the event loop.
#pragma once

namespace lintwick::app {

int RunLintwick(int argc, char** argv);

}  // namespace lintwick::app
