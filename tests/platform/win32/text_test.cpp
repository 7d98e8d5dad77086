// Text through the user's locale and the ANSI code page, as the Win32 calls give it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "project/builtin_template.h"

namespace lintwick::platform {
namespace {

using archive::TQFichMag;
using archive::TZipFile;

int CompareStringDirectly(const std::string& a, const std::string& b) {
  const std::wstring wide_a = Wide(a);
  const std::wstring wide_b = Wide(b);
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wide_a.c_str(), -1, wide_b.c_str(),
                          -1) -
         CSTR_EQUAL;
}

// The built-in template's entry names in the order the entry store keeps them.
std::vector<std::string> TemplateNamesInStoreOrder() {
  std::istringstream bytes{std::string(project::BuiltinTemplate())};
  TZipFile archive;
  archive.LoadFromStream(bytes);
  TQFichMag store;
  store.LoadFromZip(archive);
  const std::unique_ptr<TZipFile> saved = store.SaveToZip();
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < saved->Count(); ++i) names.push_back(AnsiToUtf8(saved->GetName(i)));
  return names;
}

TEST(Win32LocaleCompare, TheTemplatesNamesAreInCompareStringOrder) {
  const std::vector<std::string> names = TemplateNamesInStoreOrder();
  ASSERT_EQ(names.size(), 64u);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return CompareStringDirectly(a, b) < 0;
  });
  EXPECT_EQ(names, sorted);
  for (std::size_t i = 1; i < names.size(); ++i) {
    EXPECT_LT(CompareIgnoreCase(names[i - 1], names[i]), 0) << names[i - 1] << " " << names[i];
    EXPECT_GT(CompareIgnoreCase(names[i], names[i - 1]), 0) << names[i] << " " << names[i - 1];
  }
  // Case is ignored: the capitals sort among the small letters, not before them all.
  const auto at = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  EXPECT_LT(at("syspages\\iesyspages.css"), at("syspages\\MISSINGHV"));
  EXPECT_LT(at("syspages\\MISSINGR"), at("syspages\\printheader.htm"));
}

TEST(Win32LocaleCompare, IgnoresCaseButNotAccents) {
  EXPECT_EQ(CompareIgnoreCase("SETTINGS.XML", "settings.xml"), 0);
  EXPECT_TRUE(EqualIgnoreCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"));
  EXPECT_FALSE(EqualIgnoreCase("\xC3\xA9t\xC3\xA9", "ete"));
  EXPECT_LT(CompareIgnoreCase("apple", "Banana"), 0);
  EXPECT_GT(CompareIgnoreCase("Banana", "apple"), 0);
}

TEST(Win32AnsiCodePage, NoBestFitAndTheDefaultCharacter) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << ::GetACP();
  EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x99"), "caf\xE9 \x80\x92");
  // Best fit would give "A" for A with macron and for the fullwidth A.
  EXPECT_EQ(Utf8ToAnsi("\xC4\x80"), "?");
  EXPECT_EQ(Utf8ToAnsi("\xEF\xBC\xA1"), "?");
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD\xE6\x96\x87.txt"), "??.txt");
  EXPECT_EQ(Utf8ToAnsi("a\xF0\x9F\x98\x80"
                       "b"),
            "a?b");
  EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
}

TEST(Win32CaseMapping, MapsEachCharacterToOneOfTheSameLength) {
  EXPECT_EQ(UpperCase("settings.xml"), "SETTINGS.XML");
  EXPECT_EQ(UpperCase("caf\xC3\xA9"), "CAF\xC3\x89");
  EXPECT_EQ(LowerCase("CAF\xC3\x89"), "caf\xC3\xA9");
  // Sharp s has no one-character capital: it stays, and the text keeps its length.
  EXPECT_EQ(UpperCase("stra\xC3\x9F"
                      "e"),
            "STRA\xC3\x9F"
            "E");
  // No final-sigma rule: every capital sigma becomes the medial small sigma.
  EXPECT_EQ(LowerCase("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3"), "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83");
  EXPECT_EQ(UpperCase(""), "");
}

}  // namespace
}  // namespace lintwick::platform
