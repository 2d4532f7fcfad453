/*
 * Builds the table of programs that one ProgramHost can start, and the command its interpreter
 * knows. Each entry pairs a file name with a body that runs on the console the host hands it; the
 * play command goes back into the same host to get its screen.
 */
#include "web/game_programs.h"

#include <functional>
#include <sstream>

#include "console/cp437.h"
#include "content/difficulty_levels.h"
#include "game/screens.h"
#include "launcher/launcher.h"
#include "tools/play/play_program.h"

namespace web {

namespace {

HostedProgram levelProgram(const content::DifficultyLevel& level) {
  const game::GameBuild build = game::gameBuild(level);
  // The body holds its own copy of the build, as it runs long after this function has returned.
  return {content::programFile(level), {build.moduleName}, [build](console::Console& con) {
            game::runGame(con, build);
          }};
}

// The player on the host's screen; what it reports about its file is what
// the command interpreter shows.
std::string playCommand(ProgramHost& host, const std::vector<std::string>& args) {
  std::ostringstream said;
  play::runPlayer(args, said, [&host](const std::function<void(console::Console&)>& body) {
    return host.runOnScreen({"PLAY"}, body);
  });
  // Trailing newlines are dropped, so output of nothing but newlines becomes empty and the host
  // prints no message.
  std::string text = said.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return cp437::fromUtf8(text);
}

}  // namespace

ProgramHost gameHost(console::Platform& devices) {
  std::vector<HostedProgram> programs = {
      {std::string(kLauncherFile), {"LAUNCHER"}, launcher::runLauncher}};
  for (const content::DifficultyLevel& level : content::kDifficultyLevels) {
    programs.push_back(levelProgram(level));
  }
  return ProgramHost(devices, std::move(programs), "play", playCommand);
}

}  // namespace web
