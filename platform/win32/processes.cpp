// This process and others, by number; and the console's requests to stop (Ctrl-C, Ctrl-Break,
// the console window closed), noted for the program to act on at its safe points.
#include <windows.h>

#include <atomic>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

std::atomic<int> interruption{0};
// Set when the program has put its files in order after an interruption.
HANDLE handled_event = nullptr;
// How long a closing console waits: Windows ends the process some five seconds after the event.
constexpr DWORD kCloseWaitMs = 4500;

BOOL WINAPI NoteInterruption(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      int none = 0;
      // The console event's number, counted from 1 so that Ctrl-C is not "none".
      interruption.compare_exchange_strong(none, static_cast<int>(event) + 1);
      // The process ends when the handler of a closing console returns: it waits for the
      // program to take its work back first.
      if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && handled_event != nullptr) {
        ::WaitForSingleObject(handled_event, kCloseWaitMs);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::uint64_t CurrentProcessId() {
  return ::GetCurrentProcessId();
}

bool ProcessIsRunning(std::uint64_t id) {
  if (id > 0xFFFFFFFFu) return false;
  const HANDLE process =
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

void CatchInterrupts() {
  handled_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(NoteInterruption, TRUE);
}

int InterruptionSignal() {
  return interruption.load();
}

int InterruptedExitStatus(int signal) {
  // Ctrl-C and Ctrl-Break end with the status of a program stopped by them, as cmd.exe reports
  // for every console program: 130 in the POSIX sense.
  return signal == CTRL_C_EVENT + 1 || signal == CTRL_BREAK_EVENT + 1 ? 130 : 128 + 15;
}

void InterruptionHandled() {
  if (handled_event != nullptr) ::SetEvent(handled_event);
}

void ThrowIfInterrupted() {
  if (const int signal = interruption.load(); signal != 0) throw Interrupted(signal);
}

}  // namespace lintwick::platform
