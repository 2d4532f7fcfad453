// A front end that writes only its screen and keys: the machine runs on the
// defaults of the other devices, its clocks go on, and what it lacks ends a
// program with the run-time error the PC gave without that device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "console/platform.h"
#include "console/run_program.h"
#include "tests/support/snapshot.h"

namespace grilli::test {
namespace {

// Every wait gets a key at once, so that an error's wait for one ends.
class ScreenAndKeysOnly : public console::Platform {
 public:
  const console::Screen& screen() const { return screen_; }

  void present(const console::Screen& screen) override { screen_ = screen; }
  void collectKeys(double, std::vector<console::Key>& keys) override { keys.push_back("x"); }
  bool takeBreak() override { return false; }

 private:
  console::Screen screen_;
};

TEST(PlatformDefaults, WhatAFrontEndWithoutTheDeviceGives) {
  const struct {
    const char* what;
    std::function<void(console::Console&)> body;
    const char* message;
  } cases[] = {
      {"printer", [](console::Console& con) { con.printerText("line"); },
       "Device timeout in module TEST"},
      {"command", [](console::Console& con) { con.runCommand("play ajo.anm"); },
       "Illegal function call in module TEST"},
      {"program", [](console::Console& con) { con.runProgram("KESKI.PEL"); },
       "File not found in module TEST"},
  };
  for (const auto& c : cases) {
    ScreenAndKeysOnly platform;
    EXPECT_EQ(console::runConsoleProgram(platform, {"TEST"}, c.body), 1) << c.what;
    EXPECT_EQ(rowText(platform.screen(), 2), c.message) << c.what;
  }
  // The speaker is silent, and the program goes on past it.
  ScreenAndKeysOnly platform;
  EXPECT_EQ(console::runConsoleProgram(platform, {"TEST"},
                                       [](console::Console& con) {
                                         con.tone(440, 1);
                                         con.printText("soi");
                                       }),
            0);
  EXPECT_EQ(rowText(platform.screen(), 1), "soi");
}

TEST(PlatformDefaults, TheClocksAreTheSystemsOwn) {
  ScreenAndKeysOnly platform;
  const double steady = platform.monotonicSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(platform.monotonicSeconds() - steady, 0.02);

  const double day = platform.secondsSinceMidnight();
  EXPECT_GE(day, 0.0);
  EXPECT_LT(day, 24 * 3600.0 + 1);  // a leap second is the day's last
  // The same local time of day as the C library tells.
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  const double apart = std::abs(platform.secondsSinceMidnight() - expected);
  EXPECT_TRUE(apart < 2 || apart > 24 * 3600.0 - 2) << apart;  // across midnight
}

}  // namespace
}  // namespace grilli::test
