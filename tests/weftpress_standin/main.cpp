// The stand-in Weftpress of the end-to-end tests. Registered in Weftpress's place, it is started
// the way Lintwick starts Weftpress, on a project; it checks the paths the project names and writes
// what it found to a report, then exits with 0 when every path exists and 1 otherwise.
//
// It runs on headless and virtual displays: it opens no window and never waits for input.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "tests/weftpress_standin/project_check.h"

namespace {

using lintwick::platform::Utf8;

constexpr wchar_t kReportVariable[] = L"WEFTPRESS_STANDIN_REPORT";
constexpr wchar_t kDefaultReportName[] = L"weftpress-report.txt";

// The arguments as Windows splits the command line, the program's name left out.
std::vector<std::wstring> Arguments(const wchar_t* command_line) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(command_line, &count);
  std::vector<std::wstring> result;
  if (arguments == nullptr) return result;
  for (int i = 1; i < count; ++i) result.emplace_back(arguments[i]);
  ::LocalFree(arguments);
  return result;
}

std::wstring EnvironmentVariable(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return L"";
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return L"";
  value.resize(length);
  return value;
}

// The report goes where the test asks for it, else beside the project, where a person who started
// the stand-in by hand looks for it. An argument naming no folder that exists (a launcher that
// quoted the path twice) still leaves a report to read, in the current folder.
std::wstring ReportPath(const std::wstring& project) {
  std::wstring asked = EnvironmentVariable(kReportVariable);
  if (!asked.empty()) return asked;
  if (project.empty()) return kDefaultReportName;
  const DWORD size = ::GetFullPathNameW(project.c_str(), 0, nullptr, nullptr);
  if (size == 0) return kDefaultReportName;
  std::wstring full(size, L'\0');
  wchar_t* name = nullptr;
  const DWORD length = ::GetFullPathNameW(project.c_str(), size, full.data(), &name);
  if (length == 0 || length >= size || name == nullptr) return kDefaultReportName;
  full.resize(static_cast<std::size_t>(name - full.data()));
  const DWORD attributes = ::GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return kDefaultReportName;
  }
  return full + kDefaultReportName;
}

// A test polls for the report: it is written under another name and renamed into place whole.
bool WriteReport(const std::wstring& path, const std::string& text) {
  const std::wstring part = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L".part";
  const HANDLE file = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete =
      ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size();
  const bool closed = ::CloseHandle(file) != 0;
  if (complete && closed && ::MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return true;
  }
  ::DeleteFileW(part.c_str());
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A crash or a missing drive must end the run, not wait for someone to close an error box.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

  const wchar_t* command_line = ::GetCommandLineW();
  const std::vector<std::wstring> arguments = Arguments(command_line);
  lintwick::standin::Report report;
  report.Add("command_line", Utf8(command_line));
  if (arguments.empty()) report.Add("argument", "(none)");
  for (const std::wstring& argument : arguments) report.Add("argument", Utf8(argument));

  std::wstring project;
  if (arguments.size() == 1) {
    project = arguments.front();
    lintwick::standin::CheckProject(Utf8(project), report);
  } else {
    // Weftpress takes exactly one: a path split at its blanks is a launcher's mistake.
    report.Fail("expected one argument, got " + std::to_string(arguments.size()));
  }

  const std::wstring report_path = ReportPath(project);
  if (!WriteReport(report_path, report.Text())) {
    // A report left from an earlier run must not pass for this one.
    ::DeleteFileW(report_path.c_str());
    return 1;
  }
  return report.Passed() ? 0 : 1;
}
