// The text rules taken without ICU, in a C or English locale, against ICU's own answers.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>

#include <memory>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/posix/plain_locale.h"
#include "platform/posix/root_order.h"

namespace lintwick::platform {
namespace {

// Holds three text rules that work without ICU to outside answers. CompareAsciiByRootOrder is
// compared with an ICU collator and CodePageCharacters with an ICU converter, so ICU serves as the
// reference, while IsPlainName is checked against a written list of locale names. The collator is
// freed by its unique_ptr, also when an ASSERT leaves the test early.
struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

// Reduces ICU's result to -1, 0 or 1, and ASSERT_EQ then demands exactly these values from
// CompareAsciiByRootOrder, not just the same sign. Lengths are passed explicitly, so a string
// holding character 0 is compared whole.
int IcuRootCompare(UCollator* collator, const std::string& a, const std::string& b) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                       static_cast<int32_t>(b.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status));
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

TEST(TextRulesWithoutIcu, AsciiOrderIsTheRootCollationsAtSecondaryStrength) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCollator, CollatorCloser> root(ucol_open("", &status));
  ASSERT_TRUE(U_SUCCESS(status));
  // Secondary strength leaves out case differences: "a" and "A" must compare as 0.
  ucol_setStrength(root.get(), UCOL_SECONDARY);
  // Every pair of characters, alone and between letters.
  for (int a = 0; a < 128; ++a) {
    for (int b = 0; b < 128; ++b) {
      const std::string one(1, static_cast<char>(a));
      const std::string other(1, static_cast<char>(b));
      ASSERT_EQ(CompareAsciiByRootOrder(one, other), IcuRootCompare(root.get(), one, other))
          << a << " " << b;
      const std::string framed = "x" + one + "y";
      const std::string framed_other = "x" + other + "y";
      ASSERT_EQ(CompareAsciiByRootOrder(framed, framed_other),
                IcuRootCompare(root.get(), framed, framed_other))
          << a << " " << b;
    }
  }
  // Names of every shape: letters of both cases, digits, punctuation, ignorable controls.
  const std::string alphabet = "aAbBzZ09-_. /\\~()[]'\t\x01\x7F";
  // The fixed seed, used with plain remainders instead of a library distribution, gives the same
  // names on every run, so a failure can be repeated.
  std::mt19937 random(11);
  const auto name = [&] {
    std::string text;
    // Lengths run from 0 to 6, so empty names take part too.
    for (std::size_t length = random() % 7; length > 0; --length) {
      text += alphabet[random() % alphabet.size()];
    }
    return text;
  };
  for (int i = 0; i < 50000; ++i) {
    const std::string a = name();
    const std::string b = name();
    ASSERT_EQ(CompareAsciiByRootOrder(a, b), IcuRootCompare(root.get(), a, b))
        << "\"" << a << "\" \"" << b << "\"";
  }
}

TEST(TextRulesWithoutIcu, Windows1252IsIcusTable) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-1252", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  // With the stop callback an unassigned byte is an error. ICU's default would put in a substitute
  // character, which the length check below would accept.
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const std::optional<std::array<char16_t, 256>> table = CodePageCharacters(1252);
  ASSERT_TRUE(table.has_value());
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    UChar out[2] = {};
    // ICU calls return at once when handed a failed status, so one bad byte would otherwise fail
    // all later ones.
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, out, 2, &in, 1, &status);
    if (U_SUCCESS(status) && length == 1) {
      EXPECT_EQ((*table)[byte], out[0]) << byte;
    } else {
      ADD_FAILURE() << "ICU has no character for " << byte;
    }
  }
  ucnv_close(converter);
  // The bytes Windows-1252 leaves unassigned are the C1 controls of their value, as on Windows.
  for (const unsigned byte : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) EXPECT_EQ((*table)[byte], byte);
  EXPECT_EQ((*table)[0x80], 0x20AC);  // the euro sign
  EXPECT_EQ((*table)[0x9F], 0x0178);
}

TEST(TextRulesWithoutIcu, OnlyCAndEnglishLocalesArePlain) {
  struct Case {
    const char* name;
    bool plain;
  };
  // A territory or an encoding may follow "en", but an "@" modifier makes even an English name not
  // plain. "enx" and "English" show that a mere leading "en" is not enough, and "c" that letter
  // case counts.
  const Case cases[] = {
      {nullptr, true},
      {"", true},
      {"C", true},
      {"POSIX", true},
      {"C.UTF-8", true},
      {"C.utf8", true},
      {"en", true},
      {"en_GB", true},
      {"en_US.UTF-8", true},
      {"en_US_POSIX", true},
      {"de_DE.UTF-8", false},
      {"tr_TR", false},
      {"da", false},
      {"lt_LT.UTF-8", false},
      {"en_US@calendar=x", false},
      {"English", false},
      {"enx", false},
      {"c", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainName(c.name), c.plain) << (c.name == nullptr ? "(none)" : c.name);
  }
}

}  // namespace
}  // namespace lintwick::platform
