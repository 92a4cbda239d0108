// The installer: puts the distribution into a directory the user chooses and picks the language file.
// Built from the reader's screen, window, input and program-start code; it has no colour table, so
// every attribute is a fixed number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace install {

// Exit codes of the installer.
inline constexpr int kInstalled = 0;
inline constexpr int kCancelled = 1;       // Esc at the directory prompt
inline constexpr int kArchiverFailed = 2;  // the archiver missing or failing
inline constexpr int kRenameFailed = 3;    // an old or the chosen data file could not be renamed

inline constexpr const char* kDistributionArchive = "corvaln.zip";
inline constexpr int kColourEntries = 126;
inline constexpr int kLanguageEntries = 323;

// The entries of a colour or language file: lines (read 255 characters at a time, CR and LF removed) that
// after their leading blanks are neither empty nor begin with ';'. Nothing when the file does not exist.
std::optional<int> CountEntries(const std::string& path);

// The directory as typed made usable: a leading "~" is the home directory, a trailing "/" is removed
// (not from "/" itself).
std::string NormaliseDirectory(std::string text);
// ~/corvaln.
std::string DefaultDirectory();
// The directory exists or could be made with every missing parent. An empty answer is never accepted:
// the distribution goes into the chosen directory, not the current one.
bool PrepareDirectory(const std::string& dir);

// Whether the archiver's exit code means the files are there: 0, or 1 for warnings.
bool ArchiverSucceeded(int result);
// The unpacking command: the archive into dir, the directory given to the archiver as its own argument;
// a kept colors.cfg is left out so that the user's colours stay.
std::vector<std::string> UnpackCommand(const std::string& archive, const std::string& dir, bool keepColours);
// The distribution archive: beside the installer, in its share/cor386 directory (a package or a prefix
// install), or in the current directory; the first of them when none holds it.
std::string FindDistributionArchive();

// The progress lines of the installation window, scrolling inside it.
class InstallLog {
 public:
  // colour: the line's foreground, on the window's blue.
  void Write(const std::string& text, uint8_t colour);
  int Row() const { return row_; }

 private:
  int row_ = 9;
};

// What the check of an earlier installation's file found.
enum class FileCheck { Missing, Current, Renamed, RenameFailed };
// Checks dir's name (colors.cfg or language.dat) for the expected entries: a current one stays, an
// outdated one becomes backupName (an old backup goes first). Writes the log line of what it did.
FileCheck CheckDataFile(const std::string& dir, const std::string& name, const std::string& backupName, int expected,
                        InstallLog& log);

// The language files of the distribution, in the order of the question.
enum class Language { English, Finnish };
// "Language file to use?": Up and Down move, Enter takes.
Language AskLanguage();
// Renames dir's language.eng or language.fin to language.dat; false when that fails.
bool UseLanguageFile(const std::string& dir, Language language);
std::string LanguageFileName(Language language);

struct InstallResult {
  int exitCode = kInstalled;
  std::string message;  // what to print once the terminal is given back
};
// The whole installer on the active console, the distribution taken from archive. The terminal is left
// for the caller to give back; on success the screen is cleared.
InstallResult RunInstaller(const std::string& archive);

}  // namespace install
