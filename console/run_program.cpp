#include "console.h"

namespace console {

namespace {

int finishRun(Console& con, Platform& platform) {
  try {
    con.finishPrinter();
  } catch (const RuntimeError& e) {
    con.reportRuntimeError(e.code);
    return kExitRuntimeError;
  } catch (const BreakRequested&) {
    con.reportBreak();
    return kExitBreak;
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
      con.reportRuntimeError(execFailureCode(status));
      return kExitRuntimeError;
    } catch (const RuntimeError& e) {
      con.reportRuntimeError(e.code);
      return kExitRuntimeError;
    } catch (const BreakRequested&) {
      con.reportBreak();
      return kExitBreak;
    }
  } catch (const BreakRequested&) {
    // A second Break while a report waits for its key.
    return kExitBreak;
  }
}

}  // namespace console
