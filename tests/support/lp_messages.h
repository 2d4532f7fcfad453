// What CUPS's lp says on its standard error, word for word, when it cannot
// take a job: the stand-in lp scripts say the same, and the tests against a
// real scheduler check that the real lp still does.
#pragma once

namespace grilli::test {

// No queue is the default, or the scheduler is not there to ask.
inline constexpr const char* kLpNoDefaultDestination = "lp: Error - No default destination.";
// The user's default queue (in ~/.cups/lpoptions) is not there, or the
// scheduler is not there to ask.
inline constexpr const char* kLpOptionsDefaultMissing =
    "lp: Error - ~/.cups/lpoptions file names default destination that does not exist.";
// LPDEST names a queue that is not there.
inline constexpr const char* kLpDestMissing =
    "lp: Error - LPDEST environment variable names default destination that does not exist.";
// The default queue "grilli" refuses jobs (cupsreject).
inline constexpr const char* kLpNotAcceptingJobs =
    "lp: Destination \"grilli\" is not accepting jobs.";
// A queue named on the command line (lp -d) is not there; the machine names
// none, so this one is a failure of another kind.
inline constexpr const char* kLpNoSuchQueue = "lp: Error - The printer or class does not exist.";

}  // namespace grilli::test
