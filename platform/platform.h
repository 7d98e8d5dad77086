// The operating-system layer: everything the core needs from the system, declared once.
// posix/ and win32/ implement it; nothing outside platform/ includes system headers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lintwick::platform {

// The system's text for an error code (FormatMessageW / strerror), without a trailing line break.
std::string SystemErrorText(int code);

// A failed system call: the system's error code, told in the system's own words. Every code
// becomes its text here, so an error reads the same wherever it is met.
class OsError : public std::runtime_error {
 public:
  explicit OsError(int code) : std::runtime_error(SystemErrorText(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Locale-aware comparison of two UTF-8 texts with letter case ignored, as the user's locale
// sorts them (CompareStringW with NORM_IGNORECASE on Windows, an ICU collator elsewhere).
// Negative, zero or positive.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool EqualIgnoreCase(std::string_view a, std::string_view b);

// Whom a HeldFile lets open its file while it is held.
enum class Sharing {
  kNone,     // nobody: the book, which no other program may change or hold while it is read
  kReaders,  // other readers, but no writer: a template that another program may have open
};

// A file opened for reading and held against other openers, as `Sharing` says, until it is
// released.
class HeldFile {
 public:
  // Opens `path` for reading. Throws OsError when the file cannot be opened or another opener
  // holds it in a way the sharing does not allow.
  static std::unique_ptr<HeldFile> Open(const std::string& path, Sharing sharing = Sharing::kNone);
  virtual ~HeldFile() = default;

  virtual std::uint64_t Size() const = 0;
  // Reads up to `length` bytes at `offset`; fewer only at the end of the file. Throws OsError.
  virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const = 0;
  // Whether `path` names this very file (same file, whatever the spelling of the path).
  virtual bool IsSameFile(const std::string& path) const = 0;

 protected:
  HeldFile() = default;
};

// Where written bytes go.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Throws OsError when the data cannot be stored.
  virtual void Write(const void* data, std::size_t length) = 0;

 protected:
  OutputFile() = default;
};

// A file written at a name its owner chose, for the owner to rename into place later. Its
// destruction closes it and leaves it where it is: the owner keeps the list of what it staged.
class StagingFile : public OutputFile {
 public:
  // Creates the file at `path`. When a file of that name exists, it is emptied and written
  // again, and `existed` (when given) is set: a file that the same run staged earlier under
  // the same name, the way a second item naming the same file shows itself even where the
  // file system folds letter case. Throws OsError.
  static std::unique_ptr<StagingFile> Create(const std::string& path, bool* existed = nullptr);

  // Ends the writing: the data handed to the system, its way to the disk started without
  // waiting for it, and the file closed. Throws OsError.
  virtual void Finish() = 0;

 protected:
  StagingFile() = default;
};

// --- Durability. An operation makes what it wrote durable with one wait for the disk, and waits
// for nothing that other programs write: WaitForWriteOut on the files it finished, then FlushFile
// on a file written after all of them, then FlushFolder on every folder whose names changed.
// After that a power cut loses none of it.

// A file whose write-out could not be waited for: its place in the list, and why.
struct WriteOutFailure {
  std::size_t index;
  OsError error;
};
// Waits until the data of each of `paths`, finished StagingFiles, has been written out. Each
// wait is mostly the disk's round trip for a few kilobytes, so several go on at once. Where a
// later FlushFile does not carry a file's size to the disk with its own (file systems without one
// ordered journal of metadata, or a system that cannot write a file out without flushing the
// disk's cache), the file is flushed whole here. The first failure met ends the wait: the
// system's "not found" when a file is no longer there.
std::optional<WriteOutFailure> WaitForWriteOut(const std::vector<std::string>& paths);
// Makes the file at `path`, data and size, durable, and with it what WaitForWriteOut has waited
// for before. Throws OsError.
void FlushFile(const std::string& path);
// Makes the names in the folder at `path` durable: what was created, renamed or removed in it.
// Throws OsError.
void FlushFolder(const std::string& path);
// Appends `bytes` to the existing file at `path` and makes them durable. Throws OsError.
void AppendDurably(const std::string& path, std::string_view bytes);
// Whether the error says that a file or folder named was not there.
bool IsNotFound(const OsError& error);

// On Windows the renames and deletes (MoveToNewName, MoveOverFile, KeepAside, RemoveFile,
// RemoveEmptyFolder, RemoveTree) try again for about a second when another program has the file
// open, as a virus scanner or the search indexer opens a file just written, before they report
// the failure.

// Renames `from` to `to`, a file or a folder, failing with OsError when anything is at `to`.
void MoveToNewName(const std::string& from, const std::string& to);
// Renames the file `from` over the file `to`, which it replaces. Throws OsError.
void MoveOverFile(const std::string& from, const std::string& to);
// Keeps the file at `path` under the name `aside` as well, so that it can come back after it
// has been replaced: a second link where the file system has them (the file stays at `path`),
// else the file is moved. Throws OsError.
void KeepAside(const std::string& path, const std::string& aside);

// Throws OsError, with the error that replacing it would meet, when something at `path` cannot
// be replaced by a file: a folder, a file that is read-only (for this user) or marked immutable,
// or one that another opener holds (on Windows after waiting for it as a rename would). Nothing
// there is fine. Writes nothing.
void CheckReplaceable(const std::string& path);

// A folder, followed by identity wherever its name may go: whether the folder is still the one
// at `path`, or has been moved or deleted meanwhile. On Windows the hold also keeps the folder
// from being renamed or deleted while it lasts.
class FolderWatch {
 public:
  // Throws OsError when no folder is at `path`.
  static std::unique_ptr<FolderWatch> Open(const std::string& path);
  virtual ~FolderWatch() = default;
  virtual bool IsAt(const std::string& path) const = 0;
  // Where the folder is now; nullopt when it has been deleted or the system cannot tell.
  virtual std::optional<std::string> CurrentPath() const = 0;

 protected:
  FolderWatch() = default;
};

// A lock that one process at a time holds on a place, as a file of that name that the system
// releases when the process ends, however it ends. The file is removed when the lock is
// released normally.
class PlaceLock {
 public:
  // nullptr when another process holds the lock. Throws OsError when the lock's file cannot be
  // created.
  static std::unique_ptr<PlaceLock> TryTake(const std::string& path);
  // Whether a process holds the lock of that name now, found without taking it or creating its
  // file; false when it cannot tell.
  static bool IsHeld(const std::string& path);
  virtual ~PlaceLock() = default;

 protected:
  PlaceLock() = default;
};

std::uint64_t CurrentProcessId();
// Whether a process of that number is running now. Numbers are reused, so a true answer may be
// another program's.
bool ProcessIsRunning(std::uint64_t id);

// --- Interruption by the user or the system: SIGINT, SIGTERM and SIGHUP (Ctrl-C, Ctrl-Break and
// the console's closing on Windows) are noted instead of ending the program, so that work can
// be taken back; the program asks at its safe points.
void CatchInterrupts();
// 0 when no interruption has come; else its signal (on Windows the console event's number).
int InterruptionSignal();
// The program's exit status after the interruption `signal`: 128 + its number (130 for Ctrl-C
// and SIGINT, 143 for SIGTERM, 129 for SIGHUP).
int InterruptedExitStatus(int signal);
// Tells a console that waits for the program (a closing console on Windows) that it has put
// its files in order and may be ended now.
void InterruptionHandled();

class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signal) : std::runtime_error("Interrupted"), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};
// Throws Interrupted when an interruption has come.
void ThrowIfInterrupted();

// Throws OsError, with the error that creating it would meet, when no file can be created or
// replaced at `path`: its folder does not exist, it is a folder, another opener holds it, or the
// folder does not let this user create files. Writes nothing.
void CheckCreatable(const std::string& path);

bool FolderExists(const std::string& path);
// Whether a file, and not a folder, is there; a link counts as what it leads to.
bool FileExists(const std::string& path);
// Whether anything (a file, a folder, ...) is there.
bool PathExists(const std::string& path);

enum class CreateFolderResult { kCreated, kAlreadyExists, kFailed };
// Creates one folder; its parent must exist.
CreateFolderResult CreateFolder(const std::string& path);
// Removes a folder when it is empty; leaves it otherwise.
void RemoveEmptyFolder(const std::string& path);
// Removes a file; one that is not there, or cannot be removed, is left to be. Returns 0 when
// nothing is left, else the system's error code for why it could not be removed.
int RemoveFile(const std::string& path);

// What has a name, a link taken as itself and not followed.
enum class NameKind { kNothing, kFile, kFolder, kOther };
NameKind KindOfName(const std::string& path);
struct FolderEntry {
  std::string name;
  NameKind kind;
};
// The entries of a folder, without "." and ".."; none when it cannot be read.
std::vector<FolderEntry> FolderEntries(const std::string& path);
// Removes what has the name `path`: a file, a link (not what it leads to), or a folder with
// everything below it. What cannot be removed is left. Returns 0 when nothing is left, else
// the system's error code of the first thing that could not be removed.
int RemoveTree(const std::string& path);
// Whether `a` and `b` are names of one file.
bool SameFile(const std::string& a, const std::string& b);
// The bytes of a file of at most `max_size` bytes; nullopt when it cannot be read or is larger.
std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t max_size);

bool StandardErrorIsTerminal();

enum class StandardStream { kOutput, kError };
// Where the program's UTF-8 text for its standard output or error goes. A Windows console is
// handed the text as UTF-16 (WriteConsoleW), which it shows whatever its code page; a file or a
// pipe, and every stream on other systems, gets the UTF-8 bytes. It lasts as long as the program
// and writes what it holds when it is synchronised, and at the program's end.
std::streambuf& StandardStreamBuffer(StandardStream stream);

// The program's arguments after its name, in UTF-8. Windows hands main its arguments in the ANSI
// code page, which cannot spell every file name, so there they are read from the wide command line.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// --- Text through the system's ANSI code page (Windows-1252 off Windows), without best fit: a
// character the code page lacks becomes its default character "?".
std::string Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::string_view bytes);

// --- The 8-bit code pages that XML declarations name, by their Windows identifiers: 1250 to
// 1258 for windows-1250 to windows-1258, 28590 + n for ISO-8859-n. The character that each of
// the 256 bytes stands for; a byte the system leaves undefined stands for the character of its
// own value. nullopt when the system does not know the code page.
std::optional<std::array<char16_t, 256>> CodePageCharacters(unsigned code_page);

// --- Letter case by the rules of the user's locale (LCMapStringW; ICU elsewhere). Each character
// maps to one character of the same UTF-16 length, so positions carry over between a text and
// its mapping.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// Letter case as Windows folds it in file names, whatever the user's locale: each UTF-16 unit
// upper-cased by its simple mapping, the halves of a surrogate pair left as they are. Two names
// are one file's name on Windows when these are equal.
std::string FileNameUpperCase(std::string_view name);

// --- Time, identifiers and folders that a project records. Clock and GUID source are
// interfaces so that tests can fix them.
struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual LocalDateTime Now() const = 0;
};
const Clock& SystemClock();

class GuidSource {
 public:
  virtual ~GuidSource() = default;
  // A fresh GUID in the 38-character registry form: braces around 32 upper-case hexadecimal
  // digits in groups of 8-4-4-4-12 joined by "-".
  virtual std::string NewGuid() = 0;
};
GuidSource& SystemGuidSource();

// The date and time in the user's regional format: short date, a blank, long time; at exactly
// midnight only the date.
std::string RegionalDateTime(const LocalDateTime& when);

// The current user's roaming application-data folder, without a trailing separator; "" when the
// system cannot name it.
std::string AppDataFolder();

// --- Weftpress's registration and starting other programs.

// The string value `value_name` of the key `key_path` in the registry's 32-bit view, exactly as
// stored (an expandable string is not expanded); `default_value` when the key or value is
// missing, cannot be read or is not a string. `root`: 0 HKEY_CLASSES_ROOT, 1
// HKEY_CURRENT_CONFIG, 2 HKEY_CURRENT_USER, 3 HKEY_LOCAL_MACHINE, 4 HKEY_USERS, any other the
// current user. Off Windows, Wine's registry files of $WINEPREFIX (default ~/.wine) stand in.
std::string ReadRegistryString(unsigned root, std::string_view key_path,
                               std::string_view value_name, std::string_view default_value);

// Paths on two sides: a path of this system, where Lintwick reads and writes files, and a
// Weftpress path, the one by which Weftpress, a Windows program, reaches the same file. On
// Windows they are one; off Windows Weftpress runs under Wine and sees a Windows path.

// Whether `weftpress_path`, such as a program path as the registry holds it, names an existing
// file (not a folder). Off Windows a Windows path is looked up through the Wine prefix's drives.
bool FileExistsAtWeftpressPath(std::string_view weftpress_path);

// What a Weftpress path names, looked up as Weftpress would: on Windows directly, off Windows
// through the Wine prefix's drives, names matched with letter case ignored. kUnreachable when
// the path is not one of a drive (or, on Windows, of a share) that the system has.
enum class WeftpressPathKind { kUnreachable, kMissing, kFile, kFolder };
WeftpressPathKind KindAtWeftpressPath(std::string_view weftpress_path);

// The Weftpress path of `path`, a path of this system: on Windows the path itself; off Windows
// the Windows path that Wine gives it through the drives of the Wine prefix ($WINEPREFIX, else
// ~/.wine), such as "C:\Books\a.wfpx" or "Z:\home\ann\a.wfpx". nullopt when no drive of the
// prefix leads to it; "" for "".
std::optional<std::string> WeftpressPath(std::string_view path);

// Starts `program` (a Weftpress path, as the registry holds it) with one parameter, `document`
// (a Weftpress path) in double quotes, and does not wait for it; failures are not reported.
// Off Windows the program runs under wine.
void StartProgram(std::string_view program, std::string_view document);

// Opens a web address in the user's browser; failures are not reported.
void OpenWebPage(std::string_view address);

#ifdef _WIN32
// The bytes of the running program's RCDATA resource `name`; empty when it has none. They stay
// valid as long as the program runs.
std::string_view ProgramResource(std::string_view name);
#endif

}  // namespace lintwick::platform
