// The PC's printer as the system's default print queue, reached through lp.
#pragma once

#include <string>
#include <string_view>

#include "console/platform.h"
#include "console/system/child_process.h"

namespace sys {

// Handing a job to a local queue takes a moment; an lp that takes longer
// than this is a printer that does not answer.
inline constexpr double kPrintTimeLimitSeconds = 30;
// Of lp's standard error only the start is kept: its message is there.
inline constexpr int kMaxLpErrorBytes = 4096;

// How lp's failure reads: no default destination, a default that is not
// there, a queue that refuses jobs or a scheduler that does not answer is a
// printer that is not ready; anything else is an I/O error.
console::PrinterStatus lpFailureStatus(std::string_view lpErrorOutput);

// Collects the printed lines and hands them to lp as one job.
class PrintQueue {
 public:
  explicit PrintQueue(double timeLimitSeconds = kPrintTimeLimitSeconds)
      : timeLimitSeconds_(timeLimitSeconds) {}

  // A printer whose lp is missing is not ready, from the first byte on.
  console::PrinterStatus write(std::string_view bytes);
  // Sends what was written as one print job; nothing written sends nothing.
  // The wait for lp ends at the time limit (a printer that is not ready: the
  // machine's "Device timeout") or at a Break from `hooks` (then the job is
  // dropped and Ok returned: the Break is what the program reports).
  console::PrinterStatus finish(const WaitHooks& hooks = {});
  bool pending() const { return !job_.empty(); }

 private:
  std::string job_;
  double timeLimitSeconds_;
};

}  // namespace sys
