// The registry string reader off Windows, on the registry files of a fake Wine prefix.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/fake_wine_prefix.h"

namespace lintwick::platform {
namespace {

// Checks how ReadRegistryString finds and decodes string values in the text files of a Wine
// prefix. The tests first write system.reg, user.reg or both, then read through the public
// function, which takes no prefix argument and has to find the folder through the environment. The
// prefix object must therefore outlive the reads. The local machine is answered from the system
// file and the current user from the user file; whatever can't be found or decoded comes back as
// the caller's fallback.
constexpr unsigned kClassesRoot = 0;
constexpr unsigned kCurrentConfig = 1;
constexpr unsigned kCurrentUser = 2;
constexpr unsigned kLocalMachine = 3;
constexpr unsigned kUsers = 4;

// Written in capitals while the files below say "Software", so each successful lookup with it also
// depends on key names ignoring letter case.
constexpr const char* kWeftpressKey = "SOFTWARE\\Ostrand Software\\Weftpress 4";

// Reads from the local machine with a recognisable fallback, so that a stored empty string and a
// value not found give different results.
std::string ReadRegistry(const char* key = kWeftpressKey, const char* value = "FullPath") {
  return ReadRegistryString(kLocalMachine, key, value, "(default)");
}

// Finding the key and the value in the machine's registry file of a prefix of each kind.
TEST(Registry, FindsTheValueOfTheKey) {
  struct Case {
    const char* label;
    const char* arch;  // of the prefix: "win64", "win32" or none written
    // The file's text. Key names and quoted values double their backslashes there, which makes
    // four in an ordinary C++ literal.
    const char* registry;
    const char* key;
    const char* value;
    const char* expected;
  };
  // In a win64 prefix a key below Software is looked up below Software\Wow6432Node, so the first
  // row gives the "Program Files (x86)" path and the second, lacking that key, the fallback. A key
  // that already names Wow6432Node, in whatever letter case, is taken as it stands. The hex(1)
  // rows hold UTF-16 bytes, low byte first: 43,00 is "C" and 3a,00 is ":". A backslash at the
  // line's end carries the bytes on, and the closing 00,00 is not part of the result.
  const Case cases[] = {
      {"a 64-bit prefix reads the 32-bit view", "win64",
       "[Software\\\\Ostrand Software\\\\Weftpress 4] 1700000000\n"
       "#time=1da0a4d6b4c5e3a\n"
       "\"FullPath\"=\"C:\\\\Program Files\\\\64-bit\\\\wfp.exe\"\n\n"
       "[Software\\\\Wow6432Node\\\\Ostrand Software\\\\Weftpress 4] 1700000000\n"
       "#time=1da0a4d6b4c5e3a\n"
       "\"FullPath\"=\"C:\\\\Program Files (x86)\\\\Weftpress 4\\\\wfp.exe\"\n",
       kWeftpressKey, "FullPath", "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe"},
      {"a value only in the 64-bit view is not seen", "win64",
       "[Software\\\\Ostrand Software\\\\Weftpress 4] 1700000000\n"
       "\"FullPath\"=\"C:\\\\wfp.exe\"\n",
       kWeftpressKey, "FullPath", "(default)"},
      {"a 32-bit prefix has no redirection", "win32",
       "[Software\\\\Ostrand Software\\\\Weftpress 4] 1700000000\n"
       "\"FullPath\"=\"C:\\\\wfp.exe\"\n",
       kWeftpressKey, "FullPath", "C:\\wfp.exe"},
      {"a prefix without an arch line has no redirection", "",
       "[Software\\\\Ostrand Software\\\\Weftpress 4] 1700000000\n"
       "\"FullPath\"=\"C:\\\\wfp.exe\"\n",
       kWeftpressKey, "FullPath", "C:\\wfp.exe"},
      {"a key named below Wow6432Node is not redirected twice", "win64",
       "[Software\\\\Wow6432Node\\\\Vendor] 1700000000\n\"Path\"=\"x\"\n",
       "Software\\WOW6432NODE\\Vendor", "Path", "x"},
      {"key and value names ignore letter case", "win64",
       "[Software\\\\Wow6432Node\\\\OSTRAND software\\\\weftpress 4] 1\n"
       "\"fullpath\"=\"C:\\\\wfp.exe\"\n",
       kWeftpressKey, "FullPath", "C:\\wfp.exe"},
      {"the first value of exactly this name in exactly this key", "",
       "[Software\\\\Other] 1\n"
       "\"FullPath\"=\"other\"\n"
       "[Software\\\\Ostrand Software\\\\Weftpress 4\\\\Sub] 1\n"
       "\"FullPath\"=\"sub\"\n"
       "[Software\\\\Ostrand Software\\\\Weftpress 4] 1\n"
       "\"Full\"=\"prefix of the name\"\n"
       "\"FullPathX\"=\"longer name\"\n"
       "\"FullPath\"=\"mine\"\n"
       "\"FullPath\"=\"second\"\n",
       kWeftpressKey, "FullPath", "mine"},
      {"a byte value may go on over lines", "",
       "[Software\\\\Key] 1\n"
       "\"Value\"=hex(1):43,00,3a,00,5c,00,\\\n"
       "  77,00,2e,00,65,00,78,00,65,00,00,00\n"
       "\"After\"=\"next\"\n",
       "Software\\Key", "Value", "C:\\w.exe"},
      {"the value after one that went on over lines", "",
       "[Software\\\\Key] 1\n"
       "\"Value\"=hex(1):43,00,3a,00,5c,00,\\\n"
       "  77,00,2e,00,65,00,78,00,65,00,00,00\n"
       "\"After\"=\"next\"\n",
       "Software\\Key", "After", "next"},
      {"the default value is named by the empty name", "",
       "[Software\\\\Key] 1\n@=\"unnamed\"\n\"@\"=\"at\"\n", "Software\\Key", "", "unnamed"},
      {"a value named @ is not the default value", "",
       "[Software\\\\Key] 1\n@=\"unnamed\"\n\"@\"=\"at\"\n", "Software\\Key", "@", "at"},
      {"Windows line ends", "", "[Software\\\\Key] 1\r\n\"Value\"=\"x\"\r\n", "Software\\Key",
       "Value", "x"},
      {"a key name may carry escaped brackets", "", "[Software\\\\A\\]B] 1\n\"Value\"=\"x\"\n",
       "Software\\A]B", "Value", "x"},
      {"a missing key", "", "[Software\\\\Key] 1\n\"Value\"=\"x\"\n", "Software\\Missing", "Value",
       "(default)"},
      {"a missing value", "", "[Software\\\\Key] 1\n\"Value\"=\"x\"\n", "Software\\Key", "Missing",
       "(default)"},
  };
  for (const Case& c : cases) {
    // A new prefix for each row keeps one row's file from answering the next.
    test::FakeWinePrefix prefix;
    prefix.WriteSystemRegistry(c.arch, c.registry);
    EXPECT_EQ(ReadRegistry(c.key, c.value), c.expected) << c.label;
  }
}

TEST(Registry, EscapesAreDecodedAsWineWritesThem) {
  struct Case {
    // All that follows the equals sign in the file, with its quotes or type prefix.
    const char* stored;
    const char* expected;
  };
  // At most four hex digits belong to \x, so \x20ac1 is the euro sign followed by "1". The halves
  // \xd83d and \xde00 join into U+1F600, four bytes in UTF-8. An \x without digits is just "x".
  // Octal \101 is 65, "A", and \0 ends the text, leaving "cut". The str(2) row comes back with
  // %ProgramFiles% unexpanded.
  const Case cases[] = {
      {R"("a\\b")", "a\\b"},
      {R"("say \"hi\"")", "say \"hi\""},
      {R"("tab\there")", "tab\there"},
      {R"("line\nbreak\r")", "line\nbreak\r"},
      {R"("\a\b\e\f\v")", "\a\b\x1b\f\v"},
      {R"("caf\xe9")", "caf\xc3\xa9"},
      {R"("\x20ac1")",
       "\xe2\x82\xac"
       "1"},
      {R"("\xd83d\xde00")", "\xf0\x9f\x98\x80"},
      {R"("\x")", "x"},
      {R"("\101\7")", "A\a"},
      {R"("cut\0here")", "cut"},
      {R"("")", ""},
      {R"(str:"typed")", "typed"},
      {R"(str(2):"%ProgramFiles%\\wfp.exe")", "%ProgramFiles%\\wfp.exe"},
      {"hex(1):41,00,42,00,00,00", "AB"},
      {"hex(2):25,00,41,00,25,00,00,00", "%A%"},
  };
  for (const Case& c : cases) {
    test::FakeWinePrefix prefix;
    // The std::string is needed because two character pointers can't be joined with +.
    prefix.WriteSystemRegistry("",
                               std::string("[Software\\\\Key] 1\n\"Value\"=") + c.stored + "\n");
    EXPECT_EQ(ReadRegistry("Software\\Key", "Value"), c.expected) << c.stored;
  }
}

// Numbers, binary data and string lists are refused even where their bytes could be read as text.
// A missing closing quote, a lone hex digit or a non-hex digit gives the fallback too, not the
// part read so far.
TEST(Registry, OtherTypesAndBrokenValuesGiveTheDefault) {
  for (const char* stored :
       {"dword:00000001", "hex:01,02", "str(7):\"a\\0b\\0\"", "hex(7):41,00,00,00,00,00",
        "hex(4):01,00,00,00", "\"unclosed", "hex(1):4", "hex(1):zz", "nonsense"}) {
    test::FakeWinePrefix prefix;
    prefix.WriteSystemRegistry("", std::string("[Software\\\\Key] 1\n\"Value\"=") + stored + "\n");
    EXPECT_EQ(ReadRegistry("Software\\Key", "Value"), "(default)") << stored;
  }
}

TEST(Registry, WithoutRegistryFilesEveryValueIsTheDefault) {
  test::FakeWinePrefix prefix;
  EXPECT_EQ(ReadRegistry(), "(default)");
  // The fallback is the caller's own, returned unchanged even when empty.
  EXPECT_EQ(ReadRegistryString(kLocalMachine, kWeftpressKey, "FullPath", ""), "");
}

TEST(Registry, TheCurrentUserReadsUserReg) {
  test::FakeWinePrefix prefix;
  // The machine's value lies only below Wow6432Node and the user's only outside it. Reading both
  // with the same key shows that a win64 prefix redirects the machine's keys but not the user's.
  prefix.WriteSystemRegistry("win64",
                             "[Software\\\\Wow6432Node\\\\Key] 1\n\"Value\"=\"machine\"\n");
  prefix.WriteUserRegistry("[Software\\\\Key] 1\n\"Value\"=\"user\"\n");
  EXPECT_EQ(ReadRegistryString(kCurrentUser, "Software\\Key", "Value", "-"), "user");
  EXPECT_EQ(ReadRegistryString(kLocalMachine, "Software\\Key", "Value", "-"), "machine");
  // Any other selector stays on the current user.
  EXPECT_EQ(ReadRegistryString(7, "Software\\Key", "Value", "-"), "user");
}

// Both files hold the very key and value asked for, so a root wrongly served from either would
// give "machine" or "user" instead of "-". Unlike the unknown selector 7, these three do not fall
// back to the current user.
TEST(Registry, HivesWithoutAFileGiveTheDefault) {
  test::FakeWinePrefix prefix;
  prefix.WriteSystemRegistry("", "[Software\\\\Key] 1\n\"Value\"=\"machine\"\n");
  prefix.WriteUserRegistry("[Software\\\\Key] 1\n\"Value\"=\"user\"\n");
  for (unsigned root : {kClassesRoot, kCurrentConfig, kUsers}) {
    EXPECT_EQ(ReadRegistryString(root, "Software\\Key", "Value", "-"), "-") << root;
  }
}

TEST(Registry, TheDefaultPrefixIsDotWineInHome) {
  test::TempFolder home;
  // A WINEPREFIX inherited from the surrounding environment would take precedence over HOME.
  const test::ScopedEnvironment no_prefix("WINEPREFIX", std::nullopt);
  const test::ScopedEnvironment home_variable("HOME", home.path().string());
  // The header line and the blank line must be passed over. There is no arch line, so the key is
  // read without redirection.
  test::WriteFile(home.Path(".wine/system.reg"),
                  "WINE REGISTRY Version 2\n\n[Software\\\\Key] 1\n\"Value\"=\"home\"\n");
  EXPECT_EQ(ReadRegistry("Software\\Key", "Value"), "home");
  // An empty WINEPREFIX counts as none, so the same file under HOME answers again.
  const test::ScopedEnvironment empty_prefix("WINEPREFIX", "");
  EXPECT_EQ(ReadRegistry("Software\\Key", "Value"), "home");
}

}  // namespace
}  // namespace lintwick::platform
