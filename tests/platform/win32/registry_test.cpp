// The registry reader in the 32-bit view. Every test writes its own keys, named after the test
// and the process, since the tests run in parallel on one registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {
namespace {

// Root numbers as ReadRegistryString takes them, not HKEY handles: Put gets a handle and Read a
// number, and the two must name the same root.
constexpr unsigned kCurrentUser = 2;
constexpr unsigned kLocalMachine = 3;

// A test writes through the registry API with Put or PutString and reads back through
// ReadRegistryString with Read, all on the one key in key_path_.
class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest()
      : key_path_("Software\\Lintwick Tests\\" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(::GetCurrentProcessId())) {}
  // Tries both roots in both views, since a test does not say which it wrote to. A key that is not
  // there gives an error code, which is ignored. RegDeleteKeyExW refuses a key with subkeys, so a
  // test must not create one below key_path_.
  ~RegistryTest() override {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        ::RegDeleteKeyExW(root, Wide(key_path_).c_str(), view, 0);
      }
    }
  }

  // `size` counts bytes, not characters. A failed ASSERT_EQ leaves this function and not the test
  // that called it.
  void Put(HKEY root, REGSAM view, const std::string& name, DWORD type, const void* data,
           DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(root, Wide(key_path_).c_str(), 0, nullptr, 0, KEY_WRITE | view,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(
        ::RegSetValueExW(key, Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size),
        ERROR_SUCCESS);
    ::RegCloseKey(key);
  }
  void PutString(HKEY root, REGSAM view, const std::string& name, DWORD type,
                 const std::string& value) {
    // The terminator is stored too: "C:\64\wfp.exe" has 13 characters, so (13 + 1) * 2 = 28 bytes
    // are written.
    const std::wstring wide = Wide(value);
    Put(root, view, name, type, wide.c_str(),
        static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  }
  std::string Read(unsigned root, const std::string& name) {
    return ReadRegistryString(root, key_path_, name, "default");
  }

  const std::string key_path_;
};

TEST_F(RegistryTest, ReadsStringsOfThe32BitView) {
  PutString(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Program", REG_SZ,
            "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe");
  PutString(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Caf\xC3\xA9", REG_SZ, "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(Read(kLocalMachine, "Program"), "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe");
  EXPECT_EQ(Read(kLocalMachine, "Caf\xC3\xA9"), "\xE4\xB8\xAD\xE6\x96\x87");
}

// The 64-bit value is still there at the second read, so the answer shows that the two views are
// separate keys.
TEST_F(RegistryTest, AValueOnlyInThe64BitViewIsNotSeen) {
  PutString(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, "Program", REG_SZ, "C:\\64\\wfp.exe");
  EXPECT_EQ(Read(kLocalMachine, "Program"), "default");
  PutString(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Program", REG_SZ, "C:\\32\\wfp.exe");
  EXPECT_EQ(Read(kLocalMachine, "Program"), "C:\\32\\wfp.exe");
}

TEST_F(RegistryTest, ExpandableStringsComeUnexpanded) {
  PutString(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Program", REG_EXPAND_SZ,
            "%ProgramFiles%\\Weftpress 4\\wfp.exe");
  EXPECT_EQ(Read(kLocalMachine, "Program"), "%ProgramFiles%\\Weftpress 4\\wfp.exe");
}

// The last read differs from the one before it: there the key itself is missing, not just the
// value.
TEST_F(RegistryTest, OtherTypesAndMissingValuesGiveTheDefault) {
  const DWORD number = 4;
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Number", REG_DWORD, &number, sizeof number);
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Binary", REG_BINARY, "ab", 2);
  EXPECT_EQ(Read(kLocalMachine, "Number"), "default");
  EXPECT_EQ(Read(kLocalMachine, "Binary"), "default");
  EXPECT_EQ(Read(kLocalMachine, "Missing"), "default");
  EXPECT_EQ(ReadRegistryString(kLocalMachine, key_path_ + "\\Missing", "Program", "default"),
            "default");
}

TEST_F(RegistryTest, AStringWithoutItsTerminatorIsReadWhole) {
  // Ten characters give 20 bytes, with no terminator counted in the size. A reader that drops the
  // last character unseen would return "C:\wfp.ex".
  const std::wstring value = L"C:\\wfp.exe";
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Program", REG_SZ, value.data(),
      static_cast<DWORD>(value.size() * sizeof(wchar_t)));
  EXPECT_EQ(Read(kLocalMachine, "Program"), "C:\\wfp.exe");
}

TEST_F(RegistryTest, ReadsTheCurrentUsersKeys) {
  PutString(HKEY_CURRENT_USER, KEY_WOW64_32KEY, "Program", REG_SZ, "C:\\user\\wfp.exe");
  EXPECT_EQ(Read(kCurrentUser, "Program"), "C:\\user\\wfp.exe");
  EXPECT_EQ(Read(99, "Program"), "C:\\user\\wfp.exe");  // any other root: the current user
}

}  // namespace
}  // namespace lintwick::platform
