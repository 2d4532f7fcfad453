#include "console/run_program.h"

namespace console {

namespace {

// A run-time error or a Break reported on the screen, and the exit status
// it ends the program with.
int reportedError(Console& con, RuntimeErrorCode code) {
  con.reportRuntimeError(code);
  return kExitRuntimeError;
}

int reportedBreak(Console& con) {
  con.reportBreak();
  return kExitBreak;
}

// The program's end: what it left in the keyboard buffer stays the
// machine's, for the next program, and so does the screen.
int ended(Console& con, Platform& platform, int status, Screen* left) {
  platform.leaveKeys(con.takeKeysLeft());
  if (left) *left = con.screen();
  return status;
}

int finishRun(Console& con, Platform& platform) {
  try {
    con.finishPrinter();
  } catch (const RuntimeError& e) {
    return reportedError(con, e.code);
  } catch (const BreakRequested&) {
    return reportedBreak(con);
  }
  platform.present(con.screen());
  return kExitNormal;
}

}  // namespace

int runConsoleProgram(Platform& platform, const ProgramInfo& info,
                      const std::function<void(Console&)>& body, const Screen* start,
                      Screen* left) {
  Console con = start ? Console(platform, info, *start) : Console(platform, info);
  try {
    try {
      body(con);
      return ended(con, platform, finishRun(con, platform), left);
    } catch (const ProgramEnded&) {
      return ended(con, platform, finishRun(con, platform), left);
    } catch (const ProgramReplaced& replaced) {
      if (const int status = finishRun(con, platform); status != kExitNormal) {
        return ended(con, platform, status, left);
      }
      platform.leaveKeys(con.takeKeysLeft());
      if (left) *left = con.screen();
      const ExecStatus status = platform.execProgram(replaced.file);
      if (status == ExecStatus::Ok) return kExitNormal;
      return ended(con, platform, reportedError(con, execFailureCode(status)), left);
    } catch (const RuntimeError& e) {
      return ended(con, platform, reportedError(con, e.code), left);
    } catch (const BreakRequested&) {
      return ended(con, platform, reportedBreak(con), left);
    }
  } catch (const BreakRequested&) {
    // A second Break while a report waits for its key.
    return kExitBreak;
  }
}

}  // namespace console
