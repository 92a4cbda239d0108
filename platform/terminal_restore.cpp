#include "platform/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/terminal_console.h"

namespace platform {
namespace {

// Plain globals: the signal handlers read them, so nothing here may allocate or lock.
volatile sig_atomic_t g_held = 0;
bool g_haveModes = false;
termios g_modes{};
char g_reset[256];
size_t g_resetLength = 0;
void (*g_exitHook)() = nullptr;
bool g_installed = false;
// A stack of its own for the handlers, so that a stack overflow still gives the terminal back.
alignas(16) char g_signalStack[64 * 1024];

void WriteAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(STDOUT_FILENO, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= size_t(w);
  }
}

void RestoreNow() {
  if (!g_held) return;
  g_held = 0;
  WriteAll(g_reset, g_resetLength);
  if (g_haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_modes);
}

void OnFatalSignal(int sig) {
  int saved = errno;
  RestoreNow();
  // The signal stays blocked until this handler returns; then the default action ends the program.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  errno = saved;
}

// Ctrl-C does nothing to the reader. A handler that does nothing, rather than SIG_IGN, because exec
// puts handled signals back to their default: a child program (an archiver) can still be stopped.
void OnInterrupt(int) {}

void AtExit() {
  if (g_exitHook) g_exitHook();
  RestoreNow();
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void SaveTerminalModes() { g_haveModes = tcgetattr(STDIN_FILENO, &g_modes) == 0; }

void SetTerminalResetSequence(std::string_view bytes) {
  g_resetLength = std::min(bytes.size(), sizeof g_reset);
  std::memcpy(g_reset, bytes.data(), g_resetLength);
}

void SetTerminalHeld(bool held) { g_held = held ? 1 : 0; }

void SetTerminalExitHook(void (*hook)()) { g_exitHook = hook; }

void InstallTerminalRestoreHandlers() {
  if (g_installed) return;
  g_installed = true;
  stack_t stack{};
  stack.ss_sp = g_signalStack;
  stack.ss_size = sizeof g_signalStack;
  sigaltstack(&stack, nullptr);
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
    Handle(sig, OnFatalSignal, SA_ONSTACK);
  Handle(SIGINT, OnInterrupt, SA_RESTART);
  std::atexit(AtExit);
}

}  // namespace platform
