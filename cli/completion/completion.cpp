/*
 * Hands back the script of the named shell; a word that is none of the first three gets
 * PowerShell's, without an error.
 */
#include "cli/completion/completion.h"

#include "cli/commands.h"
#include "cli/completion/scripts.h"

namespace lintwick::cli {

std::string CompletionScript(std::string_view shell) {
  if (shell == kBash) return completion::BashScript();
  if (shell == kZsh) return completion::ZshScript();
  if (shell == kFish) return completion::FishScript();
  return completion::PowerShellScript();
}

}  // namespace lintwick::cli
