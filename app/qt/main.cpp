/*
 * Hands the command line to RunLintwick, whose result becomes the exit status.
 */
#include "app/qt/application.h"

int main(int argc, char** argv) {
  return lintwick::app::RunLintwick(argc, argv);
}
