// This process and others, by number; and the signals that ask a program to stop, which are
// noted for the program to act on at its safe points.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

std::atomic<int> interruption{0};

extern "C" void NoteInterruption(int signal) {
  int none = 0;
  interruption.compare_exchange_strong(none, signal);
}

}  // namespace

std::uint64_t CurrentProcessId() {
  return static_cast<std::uint64_t>(::getpid());
}

bool ProcessIsRunning(std::uint64_t id) {
  const auto pid = static_cast<pid_t>(id);
  if (pid <= 0 || static_cast<std::uint64_t>(pid) != id) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = NoteInterruption;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls start again: the program looks at the note between its steps.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int InterruptionSignal() {
  return interruption.load();
}

int InterruptedExitStatus(int signal) {
  return 128 + signal;
}

void InterruptionHandled() {}

void ThrowIfInterrupted() {
  if (const int signal = interruption.load(); signal != 0) throw Interrupted(signal);
}

}  // namespace lintwick::platform
