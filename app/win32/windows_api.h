// <windows.h> for the native window. Its macro MessageBox would rename the program's own
// MessageBox (the description of a box) in every file that sees it; the window calls
// MessageBoxW by name.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>

#undef MessageBox
