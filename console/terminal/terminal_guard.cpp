/*
 * Restores the terminal from inside a fatal signal's handler, and turns SIGINT and SIGWINCH into
 * flags that the program polls. A handler may call only async-signal-safe functions such as write
 * and tcsetattr, so the saved mode and the bytes to send are prepared beforehand in static
 * storage. The mode must be saved before anything changes it, and the fatal handler restores
 * nothing unless setHolding(true) is in force.
 */
#include "terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace terminal::guard {

namespace {

termios savedTermios{};
volatile sig_atomic_t haveSaved = 0;
volatile sig_atomic_t holdingTerminal = 0;
volatile sig_atomic_t interruptSeen = 0;
volatile sig_atomic_t resizeSeen = 0;
char restoreBytes[512];
volatile sig_atomic_t restoreLength = 0;

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGABRT, SIGBUS, SIGFPE,  SIGILL};

void onInterrupt(int) { interruptSeen = 1; }
void onResize(int) { resizeSeen = 1; }

void onFatal(int sig) {
  if (holdingTerminal) {
    const sig_atomic_t n = restoreLength;
    if (n > 0) {
      [[maybe_unused]] const ssize_t w = write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(n));
    }
    if (haveSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  }
  // SA_RESETHAND has put the default action back; it runs once this
  // handler returns.
  raise(sig);
}

}  // namespace

void saveTerminalMode() {
  if (tcgetattr(STDIN_FILENO, &savedTermios) == 0) haveSaved = 1;
}

void setRestoreSequence(std::string_view bytes) {
  // The length is zero during the copy and set last, so a fatal signal in between writes nothing
  // rather than a mixture of old and new bytes. A sequence of 600 bytes would keep its first 512.
  restoreLength = 0;
  const std::size_t n = bytes.size() < sizeof restoreBytes ? bytes.size() : sizeof restoreBytes;
  std::memcpy(restoreBytes, bytes.data(), n);
  restoreLength = static_cast<sig_atomic_t>(n);
}

void setHolding(bool holding) { holdingTerminal = holding ? 1 : 0; }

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
  const bool was = resizeSeen != 0;
  resizeSeen = 0;
  return was;
}

// Leaves the flag set, so a wait can ask repeatedly and takeInterrupt still finds the Break
// afterwards.
bool interruptPending() { return interruptSeen != 0; }

bool takeInterrupt() {
  const bool was = interruptSeen != 0;
  interruptSeen = 0;
  return was;
}

}  // namespace terminal::guard
