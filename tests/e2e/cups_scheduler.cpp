#include "tests/e2e/cups_scheduler.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/support/tool_process.h"

namespace e2e {

namespace fs = std::filesystem;
using grilli::test::ScopedEnv;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kStopGrace = std::chrono::seconds(5);

bool accepts(const fs::path& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// Waits for `pid` until `deadline`; true when it has ended (and is reaped).
bool reapedBy(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    const pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The configuration: everything in `dir`, a Unix socket as the only place to
// listen, no sharing, no web pages, every operation open to every local
// client (the socket is the test's alone), and the programs it runs as the
// user that runs the test (as root, CUPS's own user lp).
void writeConfiguration(const fs::path& dir) {
  std::ofstream(dir / "cupsd.conf") << "Listen " << (dir / "cups.sock").string() << "\n"
                                    << "LogLevel info\n"
                                       "Browsing Off\n"
                                       "WebInterface No\n"
                                       "DefaultAuthType None\n"
                                       "<Location />\n"
                                       "  Order allow,deny\n"
                                       "  Allow all\n"
                                       "</Location>\n"
                                       "<Policy default>\n"
                                       "  <Limit All>\n"
                                       "    Order deny,allow\n"
                                       "  </Limit>\n"
                                       "</Policy>\n";
  std::ofstream files(dir / "cups-files.conf");
  for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log"}) {
    fs::create_directory(dir / sub);
  }
  files << "ServerRoot " << (dir / "etc").string() << "\n"
        << "RequestRoot " << (dir / "spool").string() << "\n"
        << "TempDir " << (dir / "tmp").string() << "\n"
        << "CacheDir " << (dir / "cache").string() << "\n"
        << "StateDir " << (dir / "state").string() << "\n"
        << "ErrorLog " << (dir / "log" / "error_log").string() << "\n"
        << "AccessLog " << (dir / "log" / "access_log").string() << "\n"
        << "PageLog " << (dir / "log" / "page_log").string() << "\n"
        << "Printcap " << (dir / "printcap").string() << "\n";
  if (geteuid() != 0) {
    const passwd* user = getpwuid(geteuid());
    const group* grp = getgrgid(getegid());
    if (user && grp) {
      files << "User " << user->pw_name << "\nGroup " << grp->gr_name << "\nSystemGroup "
            << grp->gr_name << "\n";
    }
  } else {
    files << "SystemGroup root\n";
  }
}

}  // namespace

std::string cupsProgram(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin"}) {
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

CupsScheduler::CupsScheduler() {
  const fs::path& dir = dir_.path();
  const std::string cupsd = cupsProgram("cupsd");
  if (cupsd.empty()) {
    throw std::runtime_error("cupsd is missing (Debian's package cups; tools/dev.sh installs it)");
  }
  // The programs the scheduler runs as its own user (lp) reach the spool
  // through this directory.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  writeConfiguration(dir);
  home_ = dir / "home";
  fs::create_directory(home_);
  fs::create_directory(dir / "client");

  const std::string conf = (dir / "cupsd.conf").string();
  const std::string files = (dir / "cups-files.conf").string();
  const std::string out = (dir / "log" / "cupsd.out").string();
  {
    const grilli::test::ChildFd devNull("/dev/null", O_RDONLY);
    const grilli::test::ChildFd log(out, O_WRONLY | O_CREAT | O_TRUNC);
    sys::ProcessStart start = grilli::test::toolStart({cupsd, "-f", "-c", conf, "-s", files});
    start.args[0] = "cupsd";
    start.stdinFd = devNull.get();
    start.stdoutFd = start.stderrFd = log.get();
    start.group = sys::ProcessStart::Group::OwnGroup;  // it ends with every backend it started
    pid_ = grilli::test::startTool(start);
  }

  const auto deadline = Clock::now() + kStartTimeout;
  while (!accepts(dir / "cups.sock")) {
    if (reapedBy(pid_, Clock::now()) || Clock::now() >= deadline) {
      const std::string said = readFile(out) + log();
      stop();
      throw std::runtime_error("cupsd did not start:\n" + said);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // The clients see this scheduler and nothing of the user's or the
  // system's printers: no client.conf or lpoptions but ours, no default
  // destination from the environment.
  env_.push_back(std::make_unique<ScopedEnv>("CUPS_SERVER", (dir / "cups.sock").string()));
  env_.push_back(std::make_unique<ScopedEnv>("CUPS_SERVERROOT", (dir / "client").string()));
  env_.push_back(std::make_unique<ScopedEnv>("HOME", home_.string()));
  env_.push_back(std::make_unique<ScopedEnv>("LPDEST"));
  env_.push_back(std::make_unique<ScopedEnv>("PRINTER"));
}

CupsScheduler::~CupsScheduler() {
  stop();
  env_.clear();
}

void CupsScheduler::stop() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  if (!reapedBy(pid_, Clock::now() + kStopGrace)) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // Whatever the scheduler left in its group goes with it.
  kill(-pid_, SIGKILL);
  pid_ = -1;
}

std::string CupsScheduler::admin(const std::vector<std::string>& argv) const {
  std::vector<std::string> args = argv;
  const std::string program = cupsProgram(args.at(0));
  if (program.empty()) return args[0] + " is missing";
  std::string line = shellQuote(program);
  for (std::size_t i = 1; i < args.size(); ++i) line += " " + shellQuote(args[i]);
  const CommandResult r = runCommand({"sh", "-c", line + " 2>&1"});
  if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) return {};
  return line + ": " + (r.out.empty() ? "failed" : r.out);
}

std::string CupsScheduler::addRawQueue(const std::string& name, int port) const {
  // No model and no description: a raw queue. The socket backend sends the
  // job as it is and waits for the printer to close.
  return admin({"lpadmin", "-p", name, "-E", "-v",
                "socket://127.0.0.1:" + std::to_string(port) + "/?snmp=false"});
}

std::string CupsScheduler::log() const { return readFile(dir_.path() / "log" / "error_log"); }

}  // namespace e2e
