#include "console/console.h"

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
      return finishRun(con, platform);
    } catch (const ProgramEnded&) {
      return finishRun(con, platform);
    } catch (const ProgramReplaced& replaced) {
      if (const int status = finishRun(con, platform); status != kExitNormal) return status;
      const ExecStatus status = platform.execProgram(replaced.file);
      if (status == ExecStatus::Ok) return kExitNormal;
      return reportedError(con, execFailureCode(status));
    } catch (const RuntimeError& e) {
      return reportedError(con, e.code);
    } catch (const BreakRequested&) {
      return reportedBreak(con);
    }
  } catch (const BreakRequested&) {
    // A second Break while a report waits for its key.
    return kExitBreak;
  }
}

}  // namespace console
