// PowerShell: a native argument completer for lintwick-cli and lintwick-cli.exe, its tables
// made from the table of commands and every word in single quotes.
#include <string>

#include "cli/completion/scripts.h"
#include "cli/completion/table_reading.h"
#include "platform/concat.h"

namespace lintwick::cli::completion {

namespace {

using platform::Concat;

// An array of words, each quoted: @('--json', '--help').
std::string Array(const std::vector<std::string_view>& words) {
  // The @(...) matters even around a single word: the result stays an array, which the script's
  // `-is [array]` test relies on to tell choices from the kinds 'file', 'folder' and 'text'.
  return Concat({"@(", Joined(words, ", ", "'"), ")"});
}

// What each option's value is: 'file', 'folder', 'text', or the array of its words.
std::string ValueTable() {
  // The keys are option names with their dashes, because the script looks up the previous word of
  // the line as it was typed, in $values[$before[-1]]. A key given twice in a hash literal is a
  // parse error in PowerShell, so the rows come from CommandOptions, which lists each option once.
  std::string table;
  for (const OptionDef* option : CommandOptions()) {
    std::string value;
    switch (option->takes) {
      case Takes::kNothing:
        // Goes on to the next option without writing a row. The script's lookup then gives $null,
        // and it completes the word after such an option as one of the command's own.
        continue;
      case Takes::kFile:
        value = "'file'";
        break;
      case Takes::kFolder:
        value = "'folder'";
        break;
      case Takes::kChoice:
        value = Array(option->choices);
        break;
      case Takes::kText:
      case Takes::kCount:
        // This row must exist although nothing is offered for it: a value that isn't $null makes
        // the script return before it would offer the command's words or files.
        value = "'text'";
        break;
    }
    table += Concat({"        '", option->name, "' = ", value, "\n"});
  }
  return table;
}

// Each command's options, and the extension of its files or its words.
std::string CommandTable() {
  std::string table;
  for (const CommandDef* command : AllCommands()) {
    // Opens the command's inner hash table and leaves it open; whichever branch follows must add
    // its one key and the closing brace.
    table += Concat(
        {"        '", command->name, "' = @{ Options = ", Array(NamesOf(OptionsOf(*command)))});
    if (command->words.empty()) {
      // The script compares this with $_.Extension, which includes the dot, so the extension needs
      // its dot too. As -eq ignores case, '.epub' also lets through BOOK.EPUB.
      table += Concat({"; Files = '", command->extension, "' }\n"});
    } else {
      table += Concat({"; Words = ", Array(command->words), " }\n"});
    }
  }
  return table;
}

}  // namespace

// The script tests the value of the previous option first, then the command's options, words or
// files. For `lintwick-cli info --j`, $before holds `lintwick-cli` and `info`, since `--j` ends at
// the cursor and isn't before it; `info` has no row in $values, so $before[1] picks the command,
// and the dash selects its options.
std::string PowerShellScript() {
  // Each raw piece ends at its first parenthesis followed by a double quote, so the script's text
  // must not contain that pair.
  return Concat(
      {R"(# PowerShell completion for lintwick-cli, as "lintwick-cli completion powershell" prints it.
Register-ArgumentCompleter -Native -CommandName 'lintwick-cli', 'lintwick-cli.exe' -ScriptBlock {
    param($wordToComplete, $commandAst, $cursorPosition)
    # What each option's value is: a file, a folder, text of the user's, or one of its words.
    $values = @{
)",
       ValueTable(), R"(    }
    $commands = [ordered]@{
)",
       CommandTable(), R"(    }
    $programOptions = )",
       Array(NamesOf(ProgramOptions())), R"(
    $typed = $wordToComplete -replace '^[''"]', ''

    # The texts that start with what was typed.
    $offer = {
        param([string[]] $texts, [string] $type)
        foreach ($text in $texts) {
            if ($text.StartsWith($typed, [StringComparison]::OrdinalIgnoreCase)) {
                [System.Management.Automation.CompletionResult]::new($text, $text, $type, $text)
            }
        }
    }
    # The folders, and the files that $kind lets through ('file' for any, or an extension),
    # whose names start with what was typed.
    $paths = {
        param([string] $kind)
        $cut = $typed.LastIndexOfAny([char[]]@('\', '/'))
        $folder = $typed.Substring(0, $cut + 1)
        $leaf = $typed.Substring($cut + 1)
        $searched = if ($folder) { $folder } else { '.' }
        Get-ChildItem -LiteralPath $searched -ErrorAction SilentlyContinue |
            Where-Object { $_.Name.StartsWith($leaf, [StringComparison]::OrdinalIgnoreCase) } |
            Where-Object { $_.PSIsContainer -or $kind -eq 'file' -or $_.Extension -eq $kind } |
            ForEach-Object {
                $text = $folder + $_.Name
                $type = 'ProviderItem'
                if ($_.PSIsContainer) {
                    $text += [System.IO.Path]::DirectorySeparatorChar
                    $type = 'ProviderContainer'
                }
                $written = $text
                if ($text -match '[\s''"`$;,(){}@&#|<>]') { $written = "'" + ($text -replace "'", "''") + "'" }
                [System.Management.Automation.CompletionResult]::new($written, $_.Name, $type, $text)
            }
    }

    $before = @($commandAst.CommandElements |
        Where-Object { $_.Extent.EndOffset -lt $cursorPosition } |
        ForEach-Object { $_.Extent.Text })
    if ($before.Count -le 1) {
        & $offer (@($commands.Keys) + $programOptions) 'ParameterValue'
        return
    }
    $value = $values[$before[-1]]
    if ($null -ne $value) {
        if ($value -is [array]) { & $offer $value 'ParameterValue' }
        elseif ($value -eq 'file' -or $value -eq 'folder') { & $paths $value }
        return
    }
    $command = $commands[$before[1]]
    if ($null -eq $command) { return }
    if ($typed.StartsWith('-')) { & $offer $command.Options 'ParameterName' }
    elseif ($command.Words) { & $offer $command.Words 'ParameterValue' }
    else { & $paths $command.Files }
}
)"});
}

}  // namespace lintwick::cli::completion
