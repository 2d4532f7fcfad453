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
// machine's, for the next program.
int ended(Console& con, Platform& platform, int status) {
  platform.leaveKeys(con.takeKeysLeft());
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
                      const std::function<void(Console&)>& body, const Screen* start) {
  Console con = start ? Console(platform, info, *start) : Console(platform, info);
  try {
    try {
      body(con);
      return ended(con, platform, finishRun(con, platform));
    } catch (const ProgramEnded&) {
      return ended(con, platform, finishRun(con, platform));
    } catch (const ProgramReplaced& replaced) {
      if (const int status = finishRun(con, platform); status != kExitNormal) {
        return ended(con, platform, status);
      }
      platform.leaveKeys(con.takeKeysLeft());
      const ExecStatus status = platform.execProgram(replaced.file);
      if (status == ExecStatus::Ok) return kExitNormal;
      return ended(con, platform, reportedError(con, execFailureCode(status)));
    } catch (const RuntimeError& e) {
      return ended(con, platform, reportedError(con, e.code));
    } catch (const BreakRequested&) {
      return ended(con, platform, reportedBreak(con));
    }
  } catch (const BreakRequested&) {
    // A second Break while a report waits for its key.
    return kExitBreak;
  }
}

}  // namespace console
