// The regional date and time: the locale's short date, a blank and its long time.
#include "platform/win32/regional_time.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

// The first call, given no buffer, returns the length with the terminating null counted; the
// second fills the text. "9/5/2024" gives 9, so the string is cut back to 8. A date the system
// refuses, such as month 13, gives an empty string.
std::wstring DatePart(LCID lcid, const SYSTEMTIME& time) {
  const int length = ::GetDateFormatW(lcid, DATE_SHORTDATE, &time, nullptr, nullptr, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::GetDateFormatW(lcid, DATE_SHORTDATE, &time, nullptr, text.data(), length);
  text.resize(static_cast<std::size_t>(length - 1));
  return text;
}

// Measured, filled and cut as in DatePart; flags of 0 keep the seconds in.
std::wstring TimePart(LCID lcid, const SYSTEMTIME& time) {
  const int length = ::GetTimeFormatW(lcid, 0, &time, nullptr, nullptr, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::GetTimeFormatW(lcid, 0, &time, nullptr, text.data(), length);
  text.resize(static_cast<std::size_t>(length - 1));
  return text;
}

}  // namespace

std::string RegionalDateTimeInLocale(const LocalDateTime& when, unsigned long lcid) {
  // The weekday stays zero: GetDateFormatW works it out from the date itself.
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(when.year);
  time.wMonth = static_cast<WORD>(when.month);
  time.wDay = static_cast<WORD>(when.day);
  time.wHour = static_cast<WORD>(when.hour);
  time.wMinute = static_cast<WORD>(when.minute);
  time.wSecond = static_cast<WORD>(when.second);
  std::wstring text = DatePart(lcid, time);
  // Exactly 00:00:00 counts as no time and leaves the date alone; 00:00:01 already shows both.
  if (when.hour != 0 || when.minute != 0 || when.second != 0) {
    text += L' ';
    text += TimePart(lcid, time);
  }
  return Utf8(text);
}

std::string RegionalDateTime(const LocalDateTime& when) {
  return RegionalDateTimeInLocale(when, LOCALE_USER_DEFAULT);
}

}  // namespace lintwick::platform
