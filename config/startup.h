// The program's entry: command line, start screen, directories, main menu and exit.
#pragma once

#include <string>
#include <vector>

namespace config {

struct StartupState {
  bool keepStartupVideoMode = false;
  int startupColumns = 80, startupRows = 25;  // the terminal's size at start, given back at exit
  bool sizeRequested = false;                  // the terminal was asked for the video mode's size
  std::string commandLinePacket;
  bool configCreated = false;
};
StartupState& Startup();

enum class CommandLineResult { Run, Help };
// Reads the options and the packet name (the arguments after the program name).
CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);

struct RunResult {
  int exitCode = 0;
  bool thanks = false;  // print the farewell line once the terminal is restored
};
// Everything from loading the colours to the end of the main menu, on the active console.
RunResult RunCorvalind(const std::vector<std::string>& arguments);

// The windows of the start-up.
void DrawStartScreen();
void ShowHelpScreen();
void ShowColourFailure(const std::string& message, bool notFound);
bool AskQuit();
void RunMainMenu();

}  // namespace config
