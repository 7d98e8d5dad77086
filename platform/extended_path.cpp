/*
 * Chooses between a path as given and an extended form built from its full form, by looking at the
 * text alone. Any shape it does not recognise comes back as it was given.
 */
#include "platform/extended_path.h"

namespace lintwick::platform {

namespace {

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kExtendedNetwork = L"\\\\?\\UNC\\";
// Paths the system hands over as they are: extended ones, devices ("\\.\COM1") and the object
// manager's own ("\??\C:\...").
constexpr std::wstring_view kLiteralPrefixes[] = {L"\\\\?\\", L"\\\\.\\", L"\\??\\"};

bool IsLiteral(std::wstring_view path) {
  for (const std::wstring_view prefix : kLiteralPrefixes) {
    if (path.starts_with(prefix)) return true;
  }
  return false;
}

bool IsLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

std::wstring ExtendedLengthPath(std::wstring_view path, std::wstring_view full_path) {
  // Literal full paths must leave here, since "\\?\" and "\\.\" would also pass the network test
  // below. The length check also makes the indexing of the first three characters safe.
  if (IsLiteral(path) || full_path.size() < kLongPathLength || IsLiteral(full_path)) {
    return std::wstring(path);
  }
  if (full_path.starts_with(L"\\\\")) {
    return std::wstring(kExtendedNetwork).append(full_path.substr(2));
  }
  if (IsLetter(full_path[0]) && full_path[1] == L':' && full_path[2] == L'\\') {
    return std::wstring(kExtended).append(full_path);
  }
  return std::wstring(path);
}

}  // namespace lintwick::platform
