// The plays of the golden snapshots in tests/golden/, each with its keys,
// its start and the screen its snapshot holds, as the screen tests script
// them; and the walks through whole programs, from key to key along every
// path. The English pass (language_test.cpp) plays them all in Finnish and
// in English: in Finnish each play must still give its Finnish snapshot, so
// the English snapshot beside it comes from the same keys.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "tests/support/run_scripted.h"
#include "tests/support/scripted_platform.h"

namespace grilli::test {

struct Played {
  std::unique_ptr<ScriptedPlatform> platform;  // with every distinct frame
  ScriptedRun run;
  console::Screen golden;  // the screen of the snapshot
};

struct GoldenPlay {
  std::string_view name;  // tests/golden/<name>.txt
  Played (*play)();
};

// Every play with a golden snapshot.
std::span<const GoldenPlay> goldenPlays();

// Whole programs along their paths: the launcher to each of its ends, and
// games through every menu key, answer and ending in both phases. `golden`
// is the last screen.
struct Walk {
  std::string_view name;
  Played (*play)();
};
std::span<const Walk> walks();

}  // namespace grilli::test
