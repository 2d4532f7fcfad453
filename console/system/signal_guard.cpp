#include "console/system/signal_guard.h"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sys {

namespace {

termios savedTerminalMode{};
volatile sig_atomic_t haveSavedTerminalMode = 0;
volatile sig_atomic_t holdingTerminal = 0;
volatile sig_atomic_t interruptSeen = 0;
volatile sig_atomic_t resizeSeen = 0;
volatile sig_atomic_t continuedSeen = 0;
volatile sig_atomic_t trackedChild = 0;
volatile sig_atomic_t trackedChildOwnsGroup = 0;
char restoreBytes[SignalGuard::kMaxRestoreBytes];
// The pipe that a noted signal writes a byte into, so that a wait without a
// time limit wakes even for a signal that came just before it began.
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t restoreLength = 0;

// Signals whose default action ends the program and that a program can
// catch. The real-time signals are added when the guard installs.
constexpr int kEndingSignals[] = {SIGHUP,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
// Signals the guard notes for the program's loop.
constexpr int kNotedSignals[] = {SIGINT, SIGWINCH, SIGCONT, SIGTSTP};

std::vector<int> guardedSignals() {
  std::vector<int> out(std::begin(kEndingSignals), std::end(kEndingSignals));
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) out.push_back(sig);
  out.insert(out.end(), std::begin(kNotedSignals), std::end(kNotedSignals));
  return out;
}

void giveDisplayBack() {
  if (!holdingTerminal) return;
  const sig_atomic_t n = restoreLength;
  if (n > 0) {
    [[maybe_unused]] const ssize_t w = write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(n));
  }
  if (haveSavedTerminalMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminalMode);
}

// Sends a signal to the tracked child, and to its group when it has one of
// its own (the child may not have made it yet: both are tried).
void signalChild(int sig) {
  const pid_t pid = trackedChild;
  if (pid == 0) return;
  if (trackedChildOwnsGroup) kill(-pid, sig);
  kill(pid, sig);
}

// Ends the tracked child: SIGTERM, a moment to go, then SIGKILL.
void endTrackedChild() {
  const pid_t pid = trackedChild;
  if (pid == 0) return;
  signalChild(SIGTERM);
  for (int i = 0; i < 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0) break;
    const timespec slice{0, 10 * 1000000L};
    nanosleep(&slice, nullptr);
  }
  signalChild(SIGKILL);
}

void wake() {
  if (wakePipe[1] < 0) return;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t w = write(wakePipe[1], &byte, 1);  // full: a wake is there
  errno = saved;
}

void onInterrupt(int) {
  interruptSeen = 1;
  wake();
}

void onResize(int) {
  resizeSeen = 1;
  signalChild(SIGWINCH);  // a child in a session of its own gets no SIGWINCH
  wake();
}

void onContinue(int) {
  continuedSeen = 1;
  signalChild(SIGCONT);
  wake();
}

void onEnding(int sig) {
  endTrackedChild();
  giveDisplayBack();
  // SA_RESETHAND has put the default action back; it runs once this
  // handler returns.
  raise(sig);
}

void onStop(int) {
  giveDisplayBack();
  signalChild(SIGSTOP);  // the child stops with us and goes on with us
  struct sigaction dfl {};
  struct sigaction ours {};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  continuedSeen = 1;
  signalChild(SIGCONT);
  wake();
}

void setAll(void (*handler)(int)) {
  for (int sig : guardedSignals()) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = handler;
    sigaction(sig, &sa, nullptr);
  }
}

void installOwn() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wakePipe[0] = wakePipe[1] = -1;  // waits then wake only for what they poll
  }
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onEnding;
  sa.sa_flags = SA_RESETHAND;
  for (int sig : guardedSignals()) {
    if (sig != SIGINT && sig != SIGWINCH && sig != SIGCONT && sig != SIGTSTP)
      sigaction(sig, &sa, nullptr);
  }
  // No SA_RESTART: a wait ends at once and the loop looks at the flags.
  sa.sa_flags = 0;
  sa.sa_handler = onInterrupt;
  sigaction(SIGINT, &sa, nullptr);
  sa.sa_handler = onResize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = onContinue;
  sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = onStop;
  sigaction(SIGTSTP, &sa, nullptr);
}

}  // namespace

SignalGuard::SignalGuard() { installOwn(); }

SignalGuard::~SignalGuard() {
  holdingTerminal = 0;
  setAll(SIG_DFL);
}

void SignalGuard::suspend() { setAll(SIG_DFL); }
void SignalGuard::resume() { installOwn(); }

void SignalGuard::saveTerminalMode() {
  if (tcgetattr(STDIN_FILENO, &savedTerminalMode) == 0) haveSavedTerminalMode = 1;
}

void SignalGuard::setRestoreSequence(std::string_view bytes) {
  restoreLength = 0;
  const std::size_t n = bytes.size() < sizeof restoreBytes ? bytes.size() : sizeof restoreBytes;
  std::memcpy(restoreBytes, bytes.data(), n);
  restoreLength = static_cast<sig_atomic_t>(n);
}

void SignalGuard::setHolding(bool holding) { holdingTerminal = holding ? 1 : 0; }

bool SignalGuard::takeResize() {
  const bool was = resizeSeen != 0;
  resizeSeen = 0;
  return was;
}

bool SignalGuard::interruptPending() { return interruptSeen != 0; }

bool SignalGuard::takeInterrupt() {
  const bool was = interruptSeen != 0;
  interruptSeen = 0;
  return was;
}

int SignalGuard::wakeDescriptor() { return wakePipe[0]; }

void SignalGuard::drainWake() {
  if (wakePipe[0] < 0) return;
  char bytes[64];
  while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool SignalGuard::takeContinued() {
  const bool was = continuedSeen != 0;
  continuedSeen = 0;
  return was;
}

void trackChild(pid_t pid, bool ownGroup) {
  trackedChild = 0;
  trackedChildOwnsGroup = ownGroup ? 1 : 0;
  trackedChild = pid;
}

void untrackChild() { trackedChild = 0; }

void endAsHangUp() {
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // only if the signal could not end the program
}

}  // namespace sys
