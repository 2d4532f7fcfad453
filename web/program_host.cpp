/*
 * Runs a set of programs one after another over a single device platform, carrying the screen and
 * unread keys from each to the next. A running program asks for its successor through execProgram,
 * which only records the name; the loop in run starts it once the current body has ended. Shell
 * commands instead run nested, inside the calling program, and return to it.
 */
#include "web/program_host.h"

#include <sstream>

#include "console/run_program.h"

namespace web {

namespace {

// Splits on whitespace alone, so quotes do not group: a "b c" gives three words.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) out.push_back(std::move(w));
  return out;
}

}  // namespace

// The host keeps only a reference to the devices, which must outlive it.
ProgramHost::ProgramHost(console::Platform& devices, std::vector<HostedProgram> programs,
                         std::string commandName, Command command)
    : devices_(devices),
      programs_(std::move(programs)),
      commandName_(std::move(commandName)),
      command_(std::move(command)),
      shown_(std::make_unique<console::Screen>()) {}

// The match is exact, case included; the pointer stays valid because the list is not changed after
// construction.
const HostedProgram* ProgramHost::find(std::string_view file) const {
  for (const HostedProgram& p : programs_) {
    if (p.file == file) return &p;
  }
  return nullptr;
}

int ProgramHost::run(std::string_view file, console::Platform* above) {
  const HostedProgram* program = find(file);
  if (!program) {
    printMessage(kBadCommand);
    return 1;
  }
  console::Platform& platform = above ? *above : *this;
  for (;;) {
    // Without this reset the previous request would still stand, and a program that ends without
    // naming a successor would be started again.
    next_.reset();
    // The screen a program leaves is the next one's even where the layer
    // above did not show it (a replay shows nothing).
    const int status = console::runConsoleProgram(platform, program->info, program->body,
                                                  shown_.get(), shown_.get());
    if (!next_) return status;
    program = find(*next_);
    if (!program) return status;  // checked before the program ended
  }
}

int ProgramHost::runOnScreen(const console::ProgramInfo& info,
                             const std::function<void(console::Console&)>& body) {
  return console::runConsoleProgram(*this, info, body, shown_.get());
}

void ProgramHost::printMessage(std::string_view text) {
  // The end of the little program shows the screen with the message on it.
  runOnScreen({"COMMAND"}, [text](console::Console& con) { con.printText(text); });
}

void ProgramHost::present(const console::Screen& screen) {
  *shown_ = screen;
  devices_.present(screen);
}

void ProgramHost::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  // Left-over keys are returned at once, without waiting or asking the devices; the next call
  // reaches those.
  if (!left_.empty()) {
    for (auto& k : left_) keys.push_back(std::move(k));
    left_.clear();
    return;
  }
  devices_.collectKeys(maxSeconds, keys);
}

void ProgramHost::leaveKeys(const std::vector<console::Key>& keys) {
  left_.insert(left_.end(), keys.begin(), keys.end());
}

console::ShellStatus ProgramHost::runShell(std::string_view commandLine) {
  const std::vector<std::string> line = words(commandLine);
  // A blank command line does nothing and still counts as run.
  if (line.empty()) return console::ShellStatus::Ran;
  if (line.front() != commandName_) {
    printMessage(kBadCommand);
    return console::ShellStatus::Ran;
  }
  const std::string said = command_(*this, {line.begin() + 1, line.end()});
  if (!said.empty()) printMessage(said);
  return console::ShellStatus::Ran;
}

console::ExecStatus ProgramHost::checkProgram(std::string_view file) {
  return find(file) ? console::ExecStatus::Ok : console::ExecStatus::NotFound;
}

console::ExecStatus ProgramHost::execProgram(std::string_view file) {
  if (!find(file)) return console::ExecStatus::NotFound;
  next_ = std::string(file);
  return console::ExecStatus::Ok;
}

}  // namespace web
