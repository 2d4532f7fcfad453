#include "terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace terminal::guard {

namespace {

termios g_saved{};
volatile sig_atomic_t g_haveSaved = 0;
volatile sig_atomic_t g_holding = 0;
volatile sig_atomic_t g_interrupt = 0;
volatile sig_atomic_t g_resize = 0;
char g_restore[512];
volatile sig_atomic_t g_restoreLength = 0;

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGABRT, SIGBUS, SIGFPE,  SIGILL};

void onInterrupt(int) { g_interrupt = 1; }
void onResize(int) { g_resize = 1; }

void onFatal(int sig) {
  if (g_holding) {
    const sig_atomic_t n = g_restoreLength;
    if (n > 0) {
      [[maybe_unused]] const ssize_t w = write(STDOUT_FILENO, g_restore, static_cast<size_t>(n));
    }
    if (g_haveSaved) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
  }
  // SA_RESETHAND has put the default action back; it runs once this
  // handler returns.
  raise(sig);
}

}  // namespace

void saveTerminalMode() {
  if (tcgetattr(STDIN_FILENO, &g_saved) == 0) g_haveSaved = 1;
}

void setRestoreSequence(std::string_view bytes) {
  g_restoreLength = 0;
  const std::size_t n = bytes.size() < sizeof g_restore ? bytes.size() : sizeof g_restore;
  std::memcpy(g_restore, bytes.data(), n);
  g_restoreLength = static_cast<sig_atomic_t>(n);
}

void setHolding(bool holding) { g_holding = holding ? 1 : 0; }

void install() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onFatal;
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);

  struct sigaction intr {};
  sigemptyset(&intr.sa_mask);
  intr.sa_handler = onInterrupt;
  sigaction(SIGINT, &intr, nullptr);  // no SA_RESTART: a wait ends at once
  // Ours, not curses': curses would only note the size for its next read.
  intr.sa_handler = onResize;
  sigaction(SIGWINCH, &intr, nullptr);
}

void uninstall() {
  struct sigaction dfl {};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  for (int sig : kFatalSignals) sigaction(sig, &dfl, nullptr);
  sigaction(SIGINT, &dfl, nullptr);
  sigaction(SIGWINCH, &dfl, nullptr);
}

bool takeResize() {
  const bool was = g_resize != 0;
  g_resize = 0;
  return was;
}

bool interruptPending() { return g_interrupt != 0; }

bool takeInterrupt() {
  const bool was = g_interrupt != 0;
  g_interrupt = 0;
  return was;
}

}  // namespace terminal::guard
