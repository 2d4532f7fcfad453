#include "console/system/signal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sys {

namespace {

// What a guarded signal does.
enum class Role {
  Ends,       // ends the program, after the child and the display
  Interrupt,  // the Break key
  Resize,     // a new size, for the child too
  Continue,   // going on after a stop, with the child
  Stop,       // a stop, with the display given back and the child stopped
};

struct GuardedSignal {
  int number;
  Role role;
};

// The one list of the signals the guard takes: those whose default action
// ends the program and that a program can catch, and those it notes for the
// program's loop. The real-time signals, which are no constants, end the
// program too (see forEachGuarded).
constexpr GuardedSignal kGuarded[] = {
    {SIGHUP, Role::Ends},      {SIGQUIT, Role::Ends},    {SIGILL, Role::Ends},
    {SIGTRAP, Role::Ends},     {SIGABRT, Role::Ends},    {SIGBUS, Role::Ends},
    {SIGFPE, Role::Ends},      {SIGUSR1, Role::Ends},    {SIGSEGV, Role::Ends},
    {SIGUSR2, Role::Ends},     {SIGPIPE, Role::Ends},    {SIGALRM, Role::Ends},
    {SIGTERM, Role::Ends},     {SIGSTKFLT, Role::Ends},  {SIGXCPU, Role::Ends},
    {SIGXFSZ, Role::Ends},     {SIGVTALRM, Role::Ends},  {SIGPROF, Role::Ends},
    {SIGIO, Role::Ends},       {SIGPWR, Role::Ends},     {SIGSYS, Role::Ends},
    {SIGINT, Role::Interrupt}, {SIGWINCH, Role::Resize}, {SIGCONT, Role::Continue},
    {SIGTSTP, Role::Stop},
};

template <typename Each>
void forEachGuarded(Each each) {
  for (const GuardedSignal& s : kGuarded) each(s);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(GuardedSignal{sig, Role::Ends});
}

// A value that the program changes and a handler reads, perhaps on another
// of the program's threads (the speaker's, SDL's): the new value goes into
// the slot that no handler is shown and is then shown with a release store,
// so that a handler sees one value whole. Only a handler still reading
// when two more values have come could see a mix; the program changes these
// values from one thread, a few times in its life.
template <typename T>
class Published {
 public:
  void set(const T& value) {
    const int next = shown_.load(std::memory_order_relaxed) == 0 ? 1 : 0;
    slots_[next] = value;
    shown_.store(next, std::memory_order_release);
  }
  // Null until the first `set`.
  const T* get() const {
    const int at = shown_.load(std::memory_order_acquire);
    return at < 0 ? nullptr : &slots_[at];
  }

 private:
  std::array<T, 2> slots_{};
  std::atomic<int> shown_{-1};
};

struct RestoreBytes {
  std::array<char, SignalGuard::kMaxRestoreBytes> bytes{};
  std::size_t length = 0;
};

// Everything the handlers read or write, once in the process (a handler has
// no object to ask). Lock-free atomics, whichever thread a handler runs on.
struct HandlerData {
  std::atomic<bool> holding{false};
  std::atomic<bool> interrupted{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> continued{false};
  std::atomic<pid_t> child{0};
  std::atomic<bool> childOwnsGroup{false};
  Published<termios> terminalMode;
  Published<RestoreBytes> restore;
  // The pipe that a noted signal writes a byte into, so that a wait without
  // a time limit wakes even for a signal that came just before it began.
  // Made by the first guard and kept for the life of the process: a handler
  // still running on another thread must never write into a descriptor that
  // has been closed and reused.
  std::atomic<int> wakeRead{-1};
  std::atomic<int> wakeWrite{-1};
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<pid_t>::is_always_lock_free);

HandlerData handlerData;
std::atomic<bool> aGuardLives{false};

// Writes the restore sequence once, without waiting: a terminal that reads
// nothing, with its output backed up, must not keep the program from
// ending. A terminal is opened anew for this, so that the O_NONBLOCK is this
// write's alone and not that of the description the program shares with its
// shell; where it cannot be opened so, the shared one is non-blocking for
// the one write.
void writeWithoutWaiting(const char* bytes, std::size_t n) {
  struct stat st {};
  if (fstat(STDOUT_FILENO, &st) != 0) return;
  const int own = S_ISCHR(st.st_mode)
                      ? open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)
                      : -1;
  if (own >= 0) {
    [[maybe_unused]] const ssize_t w = write(own, bytes, n);
    close(own);
    return;
  }
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) return;
  const bool blocking = (flags & O_NONBLOCK) == 0;
  if (blocking) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  [[maybe_unused]] const ssize_t w = write(STDOUT_FILENO, bytes, n);
  if (blocking) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

void giveDisplayBack() {
  if (!handlerData.holding.load()) return;
  if (const RestoreBytes* r = handlerData.restore.get(); r && r->length > 0) {
    writeWithoutWaiting(r->bytes.data(), r->length);
  }
  // TCSANOW: no wait for the output to drain either.
  if (const termios* mode = handlerData.terminalMode.get()) tcsetattr(STDIN_FILENO, TCSANOW, mode);
}

// Sends a signal to the tracked child, and to its group when it has one of
// its own (the child may not have made it yet: both are tried).
void signalChild(int sig) {
  const pid_t pid = handlerData.child.load();
  if (pid == 0) return;
  if (handlerData.childOwnsGroup.load()) kill(-pid, sig);
  kill(pid, sig);
}

// Ends the tracked child: SIGTERM, a moment to go, then SIGKILL.
void endTrackedChild() {
  const pid_t pid = handlerData.child.load();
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
  const int fd = handlerData.wakeWrite.load();
  if (fd < 0) return;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t w = write(fd, &byte, 1);  // full: a wake is there
  errno = saved;
}

void onInterrupt(int) {
  handlerData.interrupted = true;
  wake();
}

void onResize(int) {
  handlerData.resized = true;
  signalChild(SIGWINCH);  // a child in a session of its own gets no SIGWINCH
  wake();
}

void onContinue(int) {
  handlerData.continued = true;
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
  handlerData.continued = true;
  signalChild(SIGCONT);
  wake();
}

struct sigaction actionFor(Role role) {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a wait ends at once and the loop looks at the flags.
  switch (role) {
    case Role::Ends:
      sa.sa_handler = onEnding;
      sa.sa_flags = SA_RESETHAND;
      break;
    case Role::Interrupt: sa.sa_handler = onInterrupt; break;
    case Role::Resize: sa.sa_handler = onResize; break;
    case Role::Continue: sa.sa_handler = onContinue; break;
    case Role::Stop: sa.sa_handler = onStop; break;
  }
  return sa;
}

void installOwn() {
  forEachGuarded([](const GuardedSignal& s) {
    const struct sigaction sa = actionFor(s.role);
    sigaction(s.number, &sa, nullptr);
  });
}

void installDefaults() {
  forEachGuarded([](const GuardedSignal& s) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = SIG_DFL;
    sigaction(s.number, &sa, nullptr);
  });
}

void makeWakePipe() {
  if (handlerData.wakeRead.load() >= 0) return;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;  // waits then wake only for what they poll
  handlerData.wakeRead = fds[0];
  handlerData.wakeWrite = fds[1];
}

}  // namespace

// The dispositions the guard found, put back when it goes.
struct SignalGuard::Before {
  std::vector<std::pair<int, struct sigaction>> actions;
};

SignalGuard::SignalGuard() : before_(std::make_unique<Before>()) {
  if (aGuardLives.exchange(true)) {
    throw std::logic_error("a second signal guard while one lives");
  }
  try {
    forEachGuarded([this](const GuardedSignal& s) {
      struct sigaction before {};
      sigaction(s.number, nullptr, &before);
      before_->actions.emplace_back(s.number, before);
    });
  } catch (...) {
    aGuardLives = false;
    throw;
  }
  // Everything a handler reads is there before the first handler is.
  handlerData.holding = false;
  handlerData.interrupted = false;
  handlerData.resized = false;
  handlerData.continued = false;
  makeWakePipe();
  installOwn();
}

SignalGuard::~SignalGuard() {
  handlerData.holding = false;
  for (const auto& [number, before] : before_->actions) sigaction(number, &before, nullptr);
  aGuardLives = false;
}

void SignalGuard::suspend() { installDefaults(); }
void SignalGuard::resume() { installOwn(); }

void SignalGuard::saveTerminalMode() {
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) == 0) handlerData.terminalMode.set(mode);
}

void SignalGuard::setRestoreSequence(std::string_view bytes) {
  RestoreBytes r;
  r.length = std::min(bytes.size(), r.bytes.size());
  std::memcpy(r.bytes.data(), bytes.data(), r.length);
  handlerData.restore.set(r);
}

void SignalGuard::setHolding(bool holding) { handlerData.holding = holding; }

bool SignalGuard::takeResize() { return handlerData.resized.exchange(false); }

bool SignalGuard::interruptPending() const { return handlerData.interrupted.load(); }

bool SignalGuard::takeInterrupt() { return handlerData.interrupted.exchange(false); }

bool SignalGuard::takeContinued() { return handlerData.continued.exchange(false); }

int SignalGuard::wakeDescriptor() const { return handlerData.wakeRead.load(); }

void SignalGuard::drainWake() {
  const int fd = handlerData.wakeRead.load();
  if (fd < 0) return;
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

void trackChild(pid_t pid, bool ownGroup) {
  handlerData.child = 0;
  handlerData.childOwnsGroup = ownGroup;
  handlerData.child = pid;
}

void untrackChild() { handlerData.child = 0; }

void endAsHangUp() {
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // only if the signal could not end the program
}

}  // namespace sys
