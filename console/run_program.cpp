#include "console.h"
#include "program_end.h"

namespace console {

namespace {

int finishRun(Console& con, Platform& platform) {
  try {
    con.finishPrinter();
  } catch (const RuntimeError& e) {
    con.reportRuntimeError(e.code);
    return 1;
  }
  platform.present(con.screen());
  return 0;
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
      if (const int status = finishRun(con, platform); status != 0) return status;
      const ExecStatus status = platform.execProgram(replaced.file);
      if (status == ExecStatus::Ok) return 0;
      con.reportRuntimeError(execFailureCode(status));
      return 1;
    } catch (const RuntimeError& e) {
      con.reportRuntimeError(e.code);
      return 1;
    } catch (const BreakRequested&) {
      con.reportBreak();
      return 130;
    }
  } catch (const BreakRequested&) {
    // A second Break while a report waits for its key.
    return 130;
  }
}

}  // namespace console
