// Which of SDL's video drivers the window host takes: any that shows a
// window, and the ones that draw into memory only when asked for by name.
#include <gtest/gtest.h>

#include "console/window/host/video_driver.h"

namespace window {
namespace {

struct DriverCase {
  const char* driver;
  const char* requested;  // SDL_VIDEODRIVER, or null
  bool taken;
};

TEST(VideoDriver, OnlyOneThatShowsTheWindowUnlessNamed) {
  for (const DriverCase& c : {
           DriverCase{"x11", nullptr, true}, DriverCase{"wayland", nullptr, true},
           DriverCase{"KMSDRM", nullptr, true}, DriverCase{"offscreen", nullptr, false},
           DriverCase{"dummy", nullptr, false},
           DriverCase{"offscreen", "x11", false},  // a fallback after the one named
           DriverCase{"offscreen", "", false}, DriverCase{"offscreen", "offscreen", true},
           DriverCase{"dummy", "DUMMY", true}, DriverCase{"dummy", "x11,dummy", true},
           DriverCase{"dummy", "x11,dummyish", false},
           DriverCase{"", nullptr, false},  // no driver at all
       }) {
    EXPECT_EQ(videoDriverShowsWindow(c.driver, c.requested), c.taken)
        << c.driver << " with SDL_VIDEODRIVER=" << (c.requested ? c.requested : "(unset)");
  }
}

}  // namespace
}  // namespace window
