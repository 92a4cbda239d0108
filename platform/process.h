// Starting other programs. No command line ever goes through a shell: the words are split here and the
// program is started directly, so names that come from packets cannot change what a command does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Splits arguments at blanks; double quotes group a word (and are removed).
std::vector<std::string> SplitCommandLine(const std::string& text);
// Replaces every word holding '*' or '?' by the matching names of the current directory (DOS wildcard
// rules, sorted); a word that matches nothing stays as it is. A matching name that starts with '-' comes
// as "./" and the name, so that no program takes it for an option.
std::vector<std::string> ExpandWildcardWords(const std::vector<std::string>& words);

// Runs program (found on PATH unless it holds a '/') with the given argument text and waits for it.
// The terminal is handed over before and taken back after. quiet sends standard output and error to
// /dev/null and takes standard input from there, in a session of its own without the terminal. Returns the exit status, 127 when the program cannot be started.
int RunProgram(const std::string& program, const std::string& arguments, bool quiet);
// Runs an argument vector as is (no splitting or wildcard expansion). A banner (the shell's "type exit to
// return" line, code page 437 text) is shown in its PC attribute on the cleared terminal once it is
// handed over.
int RunArgv(const std::vector<std::string>& argv, bool quiet, const std::string& banner = "",
            uint8_t bannerAttribute = 0x07);
// RunArgv with a watch: while the program runs, keepGoing is asked every twentieth of a second
// whether it may go on; when it says no, the program is killed and kProgramStopped returned. No watch
// (an empty function): RunArgv.
int RunArgvWatched(const std::vector<std::string>& argv, bool quiet, const std::function<bool()>& keepGoing,
                   const std::string& banner = "", uint8_t bannerAttribute = 0x07);
inline constexpr int kProgramStopped = 128 + 9;  // the status of a program ended by SIGKILL
// The user's command interpreter: $SHELL, else /bin/sh.
std::string ShellProgram();
// The running program's process number.
int ProcessId();

}  // namespace platform
