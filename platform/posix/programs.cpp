// Finding and starting other programs off Windows: Weftpress under Wine, the paths it sees, web
// pages through the desktop's opener.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/wine_prefix.h"

namespace lintwick::platform {

namespace {

// Runs `command` (the program looked up in PATH) without a shell and without waiting for it. The
// program is the grandchild of this process, so that it leaves no zombie behind and outlives us;
// it runs in a session of its own with its input from /dev/null.
void StartDetached(const std::vector<std::string>& command) {
  // Everything the children use is made before fork: after it only async-signal-safe calls.
  std::vector<char*> arguments;
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      const int null_input = open("/dev/null", O_RDONLY);
      if (null_input >= 0) dup2(null_input, STDIN_FILENO);
      execvp(arguments[0], arguments.data());
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool FileExistsAtWeftpressPath(std::string_view weftpress_path) {
  std::string path = wine::LinuxPathOf(wine::PrefixFolder(), weftpress_path);
  if (path.empty() && weftpress_path.starts_with('/')) path = std::string(weftpress_path);
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

WeftpressPathKind KindAtWeftpressPath(std::string_view weftpress_path) {
  const std::string prefix = wine::PrefixFolder();
  if (!wine::Reaches(prefix, weftpress_path)) return WeftpressPathKind::kUnreachable;
  const std::string path = wine::LinuxPathOf(prefix, weftpress_path);
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) return WeftpressPathKind::kMissing;
  return std::filesystem::is_directory(path, error) ? WeftpressPathKind::kFolder
                                                    : WeftpressPathKind::kFile;
}

std::optional<std::string> WeftpressPath(std::string_view path) {
  return wine::WindowsPathOf(wine::PrefixFolder(), path);
}

void StartProgram(std::string_view program, std::string_view document) {
  StartDetached(wine::StartCommand(program, document));
}

void OpenWebPage(std::string_view address) {
  StartDetached({"xdg-open", std::string(address)});
}

}  // namespace lintwick::platform
