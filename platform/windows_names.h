// Which names Windows refuses for a file or a folder, whatever the system that asks: a folder
// made for Weftpress, a Windows program, must hold only names Windows can open.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::platform {

enum class WindowsNameFault {
  kNone,
  kDeviceName,          // CON, PRN, AUX, NUL, COM0-9, LPT0-9, also with an extension
  kForbiddenCharacter,  // one of < > : " | ? * or a control character
  kEndsInDot,           // Windows drops a final "." ...
  kEndsInSpace,         // ... and a final " ", so the file would get another name
  kTooLong,             // more than 255 UTF-16 code units
};

struct WindowsNameCheck {
  WindowsNameFault fault = WindowsNameFault::kNone;
  // For the message: kDeviceName the device's name in capitals, kForbiddenCharacter the
  // character.
  std::string detail;
};

// What Windows would object to in `name`, one part of a path (no "/" or "\"), in UTF-8. "." and
// ".." are no names of their own and pass.
WindowsNameCheck CheckWindowsName(std::string_view name);

}  // namespace lintwick::platform
