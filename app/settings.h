// Our own settings: the web addresses and the About box's lines, in one place.
#pragma once

namespace lintwick::app::settings {

inline constexpr const char* kApplicationTitle = "Lintwick";
inline constexpr const char* kWebSite = "https://www.ostrand-software.example";
// The online help page: the web site followed by "/help/lintwick".
inline constexpr const char* kHelpPage = "https://www.ostrand-software.example/help/lintwick";

inline constexpr const char* kRightsLine = "Copyright (c) 2012-2025 Ostrand Software";
inline constexpr const char* kAuthorLine = "Written by the Weftpress team of Ostrand Software";

}  // namespace lintwick::app::settings
