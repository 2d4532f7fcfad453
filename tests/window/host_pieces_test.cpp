// The window host's pieces that need no display: its command line, where the
// frame goes in the window, the keys, the title's notices, the blink's
// schedule, and where screenshots are saved.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "console/window/host/blink_schedule.h"
#include "console/window/host/display_layout.h"
#include "console/window/host/host_keys.h"
#include "console/window/host/host_options.h"
#include "console/window/host/key_mapping.h"
#include "console/window/host/screenshot_path.h"
#include "console/window/host/title_notices.h"
#include "tests/support/pc_key_table.h"

namespace window {
namespace {

// Puts a program name in front as argv[0], so the tests list just the arguments. The result holds
// the options, or a string when the command line is refused.
std::variant<HostOptions, std::string> parse(std::vector<const char*> args) {
  args.insert(args.begin(), "window");
  return parseHostOptions(static_cast<int>(args.size()), args.data());
}

TEST(HostOptions, TheCommandLine) {
  const auto plain = std::get<HostOptions>(parse({}));
  // Without --scale the option stays empty, which is not the same as scale 1: the layout then fits
  // the frame to the window.
  EXPECT_FALSE(plain.scale);
  EXPECT_EQ(plain.aspect, Aspect::FourByThree);
  EXPECT_EQ(plain.program, "launcher");

  const auto full =
      std::get<HostOptions>(parse({"--scale", "1", "--aspect", "square", "keski.PEL"}));
  EXPECT_EQ(full.scale, 1);
  EXPECT_EQ(full.aspect, Aspect::Square);
  EXPECT_EQ(full.program, "keski.PEL");

  // 16 is the largest scale accepted, as 17 is refused below. The options may come in either
  // order, and the program is optional.
  EXPECT_EQ(std::get<HostOptions>(parse({"--aspect", "4:3", "--scale", "16"})).scale, 16);

  // Covers missing values, scales outside 1 to 16, characters after the number, an unknown shape
  // or option, a second program and an empty program name. A failure prints just the first
  // argument, so several rows share the label "--scale".
  for (const auto& bad : std::vector<std::vector<const char*>>{{"--scale"},
                                                               {"--scale", "0"},
                                                               {"--scale", "17"},
                                                               {"--scale", "2x"},
                                                               {"--scale", "-1"},
                                                               {"--aspect", "16:9"},
                                                               {"--aspect"},
                                                               {"--fast"},
                                                               {"a", "b"},
                                                               {""}}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parse(bad))) << bad[0];
  }
}

HostOptions withScale(std::optional<int> scale, Aspect aspect) {
  HostOptions o;
  o.scale = scale;
  o.aspect = aspect;
  return o;
}

// layoutFrame takes the frame's size, the window's size and the options. With square pixels and a
// fixed scale the enlargement is a whole number in both directions, so the layout is exact and
// nothing is resampled.
TEST(DisplayLayout, FixedScaleSquareIsPixelForPixelAndCentred) {
  const Layout text = layoutFrame({720, 400}, {720, 400}, withScale(1, Aspect::Square));
  EXPECT_EQ(text, (Layout{{720, 400}, 0, 0, {720, 400}, true, {720, 400}}));
  // Mode 13 at scale 1 in the text screen's window: in the middle, unscaled.
  const Layout picture = layoutFrame({320, 200}, {720, 400}, withScale(1, Aspect::Square));
  // The margins are half of what is left over: (720 - 320) / 2 = 200 and (400 - 200) / 2 = 100.
  EXPECT_EQ(picture, (Layout{{320, 200}, 200, 100, {320, 200}, true, {320, 200}}));
  // The scale multiplies the frame, not the window: 320x200 becomes 640x400, with (1440 - 640) / 2
  // = 400 to the left and (800 - 400) / 2 = 200 above.
  const Layout twice = layoutFrame({320, 200}, {1440, 800}, withScale(2, Aspect::Square));
  EXPECT_EQ(twice, (Layout{{640, 400}, 400, 200, {640, 400}, true, {640, 400}}));
}

TEST(DisplayLayout, FourByThreeEnlargesByWholePixelsThenStretchesTheRest) {
  const Layout text = layoutFrame({720, 400}, {720, 540}, withScale(1, Aspect::FourByThree));
  EXPECT_EQ(text.shown, (Size{720, 540}));
  // The height has to grow from 400 to 540, a factor of 1.35, which is rounded up to 2 and gives
  // 800 lines to shrink from. The width already fits, so its factor is 1.
  EXPECT_EQ(text.prescaled, (Size{720, 800}));
  EXPECT_FALSE(text.exact);
  // 320x200 to 4:3 at twice the size: 640x480 from 640x600.
  const Layout picture = layoutFrame({320, 200}, {640, 480}, withScale(2, Aspect::FourByThree));
  EXPECT_EQ(picture.shown, (Size{640, 480}));
  // 640 / 320 is exactly 2, but 480 / 200 is 2.4, so the height is enlarged 3 times to 600 first.
  EXPECT_EQ(picture.prescaled, (Size{640, 600}));
}

TEST(DisplayLayout, WithoutAScaleTheFrameFillsTheWindowInItsShape) {
  // The frame takes the largest size of its shape that fits, and the rest is split evenly. At 4:3
  // in 1920x1080 the height decides: 1080 * 4 / 3 = 1440 wide, with 240 on the left. Fractions are
  // dropped: square pixels give 1920 * 400 / 720 = 1066.7, so 1066 high and 7 from the top, and in
  // the 10x10 window 5.6 becomes 5 and the margin 2.5 becomes 2.
  const struct {
    Size frame, window;
    Aspect aspect;
    Size shown;
    int x, y;
  } cases[] = {
      {{720, 400}, {1024, 768}, Aspect::FourByThree, {1024, 768}, 0, 0},
      {{720, 400}, {1920, 1080}, Aspect::FourByThree, {1440, 1080}, 240, 0},
      {{720, 400}, {800, 1000}, Aspect::FourByThree, {800, 600}, 0, 200},
      {{320, 200}, {1920, 1080}, Aspect::FourByThree, {1440, 1080}, 240, 0},
      {{720, 400}, {1920, 1080}, Aspect::Square, {1920, 1066}, 0, 7},
      {{720, 400}, {10, 10}, Aspect::Square, {10, 5}, 0, 2},
  };
  for (const auto& c : cases) {
    const Layout l = layoutFrame(c.frame, c.window, withScale(std::nullopt, c.aspect));
    EXPECT_EQ(l.shown, c.shown) << c.window.width << "x" << c.window.height;
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.y, c.y);
    // The whole-number enlargement never falls short of the shown size.
    EXPECT_GE(l.prescaled.width, l.shown.width);
    // The bound asks for no more than 16 frame heights. In these cases the shown height is at most
    // 1080 and 16 * 200 is 3200, so the shown height is the one that counts.
    EXPECT_GE(l.prescaled.height, std::min(l.shown.height, c.frame.height * 16));
    // A remainder would mean that some of the frame's pixels became wider or higher than others
    // before the final stretch.
    EXPECT_EQ(l.prescaled.width % c.frame.width, 0);
    EXPECT_EQ(l.prescaled.height % c.frame.height, 0);
  }
}

// The image is kept at the size it is shown up to a 4K screen's pixels; a
// larger window shows it stretched from there, and neither the kept image
// nor its whole-number enlargement grows with the window.
TEST(DisplayLayout, WhatIsKeptStopsGrowingAtAFourKScreen) {
  const HostOptions fill = withScale(std::nullopt, Aspect::FourByThree);
  const Layout uhd = layoutFrame({720, 400}, {3840, 2160}, fill);
  EXPECT_EQ(uhd.kept, uhd.shown);
  // The height decides here: 2160 * 4 / 3 = 2880. This window is still small enough for the kept
  // image to have the full shown size.
  EXPECT_EQ(uhd.shown, (Size{2880, 2160}));
  // The first two windows are limited by their width and the last by its height: 30000x3000 shows
  // the frame at 4000x3000.
  for (const Size window : {Size{8000, 8000}, Size{20000, 20000}, Size{30000, 3000}}) {
    for (const Size frame : {Size{720, 400}, Size{320, 200}}) {
      const Layout l = layoutFrame(frame, window, fill);
      const auto pixels = [](Size s) { return static_cast<long long>(s.width) * s.height; };
      EXPECT_LE(pixels(l.kept), kMostKeptPixels) << window.width << "x" << window.height;
      // The lower bound catches a kept image that is smaller than it needs to be. The one percent
      // leaves room for whole pixel sizes that also keep the shape.
      EXPECT_GT(pixels(l.kept), kMostKeptPixels * 99 / 100) << window.width;
      // Compared with a tolerance because both sizes are rounded to whole pixels.
      EXPECT_NEAR(static_cast<double>(l.kept.width) / l.kept.height,
                  static_cast<double>(l.shown.width) / l.shown.height, 0.01);
      // Each direction is rounded up to a multiple of the frame, so the enlargement may exceed the
      // kept size and gets a wider limit of its own.
      EXPECT_LE(pixels(l.prescaled), 2 * kMostKeptPixels) << window.width;
      // The enlargement must cover the kept image in both directions, so that the step between
      // them shrinks and does not stretch.
      EXPECT_GE(l.prescaled.width, l.kept.width);
      EXPECT_GE(l.prescaled.height, l.kept.height);
      EXPECT_FALSE(l.exact);
    }
  }
}

// The second argument is the room on the desktop. At 4:3 the steps are 720x540, 1440x1080 and
// 2160x1620; 1900x1000 is wide enough for the second step but 80 lines too low, so it gets the
// first.
TEST(DisplayLayout, TheFirstWindowIsTheLargestWholeScaleThatFits) {
  EXPECT_EQ(initialWindowSize(withScale(std::nullopt, Aspect::FourByThree), {1900, 1000}),
            (Size{720, 540}));
  EXPECT_EQ(initialWindowSize(withScale(std::nullopt, Aspect::FourByThree), {2000, 1400}),
            (Size{1440, 1080}));
  // A scale that fills the desktop exactly still fits.
  EXPECT_EQ(initialWindowSize(withScale(std::nullopt, Aspect::FourByThree), {1440, 1080}),
            (Size{1440, 1080}));
  // One column short of 1440 falls back a whole step, as there are no sizes in between.
  EXPECT_EQ(initialWindowSize(withScale(std::nullopt, Aspect::FourByThree), {1439, 1080}),
            (Size{720, 540}));
  EXPECT_EQ(initialWindowSize(withScale(std::nullopt, Aspect::Square), {1440, 800}),
            (Size{1440, 800}));
  // The scale does not go below 1, even when the window is then larger than the desktop.
  EXPECT_EQ(initialWindowSize(withScale(std::nullopt, Aspect::Square), {400, 300}),
            (Size{720, 400}));
  // A scale that was asked for is used whatever the desktop's size: 3 * 720 = 2160 and 3 * 400 =
  // 1200.
  EXPECT_EQ(initialWindowSize(withScale(3, Aspect::Square), {400, 300}), (Size{2160, 1200}));
}

// The fields not set here are zero, so the scancode is SDL_SCANCODE_UNKNOWN unless a caller fills
// it in.
SDL_Keysym sym(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = code;
  k.mod = mod;
  return k;
}

// The key press for a row of the PC's key table, as a US keyboard gives it.
SDL_Keysym keyPressFor(const grilli::test::PcKeyRow& row) {
  struct Named {
    std::string_view name;
    SDL_Keycode sym;
  };
  static constexpr Named kNamed[] = {
      {"Left", SDLK_LEFT}, {"Right", SDLK_RIGHT},   {"Home", SDLK_HOME},
      {"End", SDLK_END},   {"PageUp", SDLK_PAGEUP}, {"PageDown", SDLK_PAGEDOWN},
      {"Tab", SDLK_TAB},   {"F1", SDLK_F1},         {"F2", SDLK_F2},
      {"F3", SDLK_F3},     {"F4", SDLK_F4},         {"F5", SDLK_F5},
      {"F6", SDLK_F6},     {"F7", SDLK_F7},         {"F8", SDLK_F8},
      {"F9", SDLK_F9},     {"F10", SDLK_F10},       {"F11", SDLK_F11},
      {"F12", SDLK_F12},
  };
  // A modifier other than Shift or Ctrl counts as Alt, so the key press carries one of the three
  // in each case.
  const Uint16 mod = row.mod == grilli::test::Mod::Shift  ? KMOD_LSHIFT
                     : row.mod == grilli::test::Mod::Ctrl ? KMOD_LCTRL
                                                          : KMOD_LALT;
  const std::string_view name = row.key;
  // Stays unknown when the row's name is neither in kNamed nor a single character. A new named key
  // in the table therefore needs an entry above, or the test stops at that row.
  SDL_Keysym k = sym(SDLK_UNKNOWN, mod);
  for (const Named& n : kNamed) {
    if (name == n.name) k.sym = n.sym;
  }
  if (name.size() == 1) {
    const char c = name[0];
    k.sym = static_cast<unsigned char>(c);  // the character keys' codes are their characters
    // SDL numbers the letters' scancodes in alphabetical order, so 'c' is SDL_SCANCODE_A + 2.
    if (c >= 'a' && c <= 'z') k.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    if (c >= '1' && c <= '9') k.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    // In SDL's order 0 comes after 9, not before 1, so it cannot share the sum above.
    if (c == '0') k.scancode = SDL_SCANCODE_0;
    if (c == '-') k.scancode = SDL_SCANCODE_MINUS;
    if (c == '=') k.scancode = SDL_SCANCODE_EQUALS;
  }
  return k;
}

TEST(KeyMapping, ThePcKeyTableGivesThePcCodes) {
  for (const auto& row : grilli::test::kPcKeyRows) {
    // Rows that the table marks as out of the window's reach have no key press to try.
    if (row.unreachable.window != nullptr) continue;
    const SDL_Keysym k = keyPressFor(row);
    // Without this stop, a name missing from keyPressFor would look like an error in mapKeyDown.
    ASSERT_NE(k.sym, SDLK_UNKNOWN) << row.key;
    const KeyAction expected{KeyAction::Kind::Key,
                             console::extendedKey(static_cast<char>(row.code))};
    EXPECT_EQ(mapKeyDown(k), expected) << row.key << " mod " << k.mod;
  }
}

KeyAction keyOf(console::Key k) { return {KeyAction::Kind::Key, std::move(k)}; }
// An extended key is a zero character followed by the scan code. It is built from a list of
// characters because a C string would end at the zero.
KeyAction extended(int scan) { return keyOf({'\0', static_cast<char>(scan)}); }

TEST(KeyMapping, KeysWithoutACharacter) {
  // An empty action means that the key press itself gives nothing, either because the character
  // arrives as text or because the key has no meaning here. Ctrl with a letter gives the letter's
  // place in the alphabet: a is 1, c is 3 and z is 26, or 0x1A. Left and right modifiers count the
  // same, and Ctrl with Alt is not taken as Ctrl.
  const struct {
    SDL_Keysym key;
    KeyAction action;
  } cases[] = {
      {sym(SDLK_RETURN), keyOf("\r")},
      {sym(SDLK_KP_ENTER), keyOf("\r")},
      {sym(SDLK_BACKSPACE), keyOf("\b")},
      {sym(SDLK_TAB), keyOf("\t")},
      {sym(SDLK_ESCAPE), keyOf("\x1B")},
      {sym(SDLK_UP), extended(0x48)},
      {sym(SDLK_DOWN), extended(0x50)},
      {sym(SDLK_LEFT), extended(0x4B)},
      {sym(SDLK_RIGHT), extended(0x4D)},
      {sym(SDLK_HOME), extended(0x47)},
      {sym(SDLK_END), extended(0x4F)},
      {sym(SDLK_PAGEUP), extended(0x49)},
      {sym(SDLK_PAGEDOWN), extended(0x51)},
      {sym(SDLK_INSERT), extended(0x52)},
      {sym(SDLK_DELETE), extended(0x53)},
      {sym(SDLK_F1), extended(0x3B)},
      {sym(SDLK_F10), extended(0x44)},
      {sym(SDLK_KP_8), extended(0x48)},
      {sym(SDLK_KP_8, KMOD_NUM), {}},  // a digit, which comes as text
      {sym(SDLK_a, KMOD_LCTRL), keyOf("\x01")},
      {sym(SDLK_c, KMOD_RCTRL), keyOf("\x03")},
      {sym(SDLK_z, KMOD_LCTRL), keyOf("\x1A")},
      {sym(SDLK_c, KMOD_LCTRL | KMOD_LALT), {}},  // AltGr on some systems
      {sym(SDLK_a), {}},                          // text
      {sym(SDLK_LSHIFT), {}},
      {sym(SDLK_PAUSE, KMOD_LCTRL), {KeyAction::Kind::Break, {}}},
      {sym(SDLK_SCROLLLOCK, KMOD_RCTRL), {KeyAction::Kind::Break, {}}},
      {sym(SDLK_PAUSE), {}},
      {sym(SDLK_RETURN, KMOD_LALT), {KeyAction::Kind::ToggleFullScreen, {}}},
      {sym(SDLK_F11), {KeyAction::Kind::ToggleFullScreen, {}}},
      {sym(SDLK_F12), {KeyAction::Kind::Screenshot, {}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapKeyDown(c.key), c.action) << SDL_GetKeyName(c.key.sym) << " mod " << c.key.mod;
  }
}

TEST(KeyMapping, TextAsCodePage437) {
  // The input is UTF-8 and the result has one key per character, in the PC's code page: the two
  // bytes of "ä" become the single byte 0x84.
  EXPECT_EQ(mapTextInput("ä"), std::vector<console::Key>{"\x84"});
  EXPECT_EQ(mapTextInput("öåÄÖÅ"),
            (std::vector<console::Key>{"\x94", "\x86", "\x8E", "\x99", "\x8F"}));
  EXPECT_EQ(mapTextInput("a1 ?"), (std::vector<console::Key>{"a", "1", " ", "?"}));
  // Nothing the PC cannot type, and no control codes from text.
  EXPECT_TRUE(mapTextInput("€\x7F\x01").empty());
  // 0xC3 opens a two-byte UTF-8 character whose second byte is absent, so there is no character to
  // give.
  EXPECT_TRUE(mapTextInput("\xC3").empty());
}

TEST(HostKeys, WhileAProgramRunsAndAfterItsEnd) {
  using Kind = HostKey::Kind;
  // Once the program has ended, an ordinary key quits, while full screen and screenshots keep
  // working. Modifier keys alone do nothing, or Shift would close the window before its key came.
  // A repeat does not quit either, so a Return still held down when the program ends leaves the
  // window open.
  const struct {
    SDL_Keysym key;
    bool programEnded;
    HostKey outcome;
    // Defaults to a first press, so just the rows about held keys name it.
    bool repeat = false;  // the key held down
  } cases[] = {
      {sym(SDLK_F11), false, {Kind::ToggleFullScreen, {}}},
      {sym(SDLK_F11), true, {Kind::ToggleFullScreen, {}}},
      {sym(SDLK_F12), true, {Kind::Screenshot, {}}},
      {sym(SDLK_RETURN), false, {Kind::Key, "\r"}},
      {sym(SDLK_RETURN), true, {Kind::Quit, {}}},
      {sym(SDLK_PAUSE, KMOD_LCTRL), false, {Kind::Break, {}}},
      {sym(SDLK_PAUSE, KMOD_LCTRL), true, {Kind::Quit, {}}},
      {sym(SDLK_a), false, {}},  // comes as text
      {sym(SDLK_a), true, {Kind::Quit, {}}},
      {sym(SDLK_LSHIFT), true, {}},  // the first half of a shifted key
      {sym(SDLK_RALT), true, {}},
      {sym(SDLK_CAPSLOCK), true, {}},
      // Held down: the programs get the repeats, the window acts once.
      {sym(SDLK_F11), false, {}, true},
      {sym(SDLK_F12), false, {}, true},
      {sym(SDLK_F12), true, {}, true},
      {sym(SDLK_RETURN, KMOD_LALT), false, {}, true},
      {sym(SDLK_RETURN), false, {Kind::Key, "\r"}, true},
      {sym(SDLK_LEFT), false, {Kind::Key, console::extendedKey(0x4B)}, true},
      {sym(SDLK_RETURN), true, {}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostKeyDown(c.key, c.repeat, c.programEnded), c.outcome)
        << SDL_GetKeyName(c.key.sym) << " ended " << c.programEnded << " repeat " << c.repeat;
  }
  EXPECT_EQ(hostTextInput("ä", false), std::vector<console::Key>{"\x84"});
  // After the end the key press of a letter has already given Quit, so the text that follows it is
  // dropped.
  EXPECT_TRUE(hostTextInput("ä", true).empty());
}

TEST(TitleNotices, ANoticeHoldsTheTitleUntilItsTime) {
  using Clock = TitleNotices::Clock;
  // Collects each title handed to the callback, in order. The name given to the constructor is not
  // among them: the expected list starts with "menu".
  std::vector<std::string> shown;
  TitleNotices title("game", [&](const std::string& t) { shown.push_back(t); });
  // Times are passed in as values, so the test steps through seven seconds without waiting.
  const Clock::time_point t0{};
  EXPECT_FALSE(title.deadline());
  title.setTitle("menu");
  title.notice("saved", t0 + std::chrono::seconds(6));
  // A title set while the notice shows waits for it.
  title.setTitle("ended");
  title.expire(t0 + std::chrono::seconds(5));
  // Expiring one second early must change nothing: the notice keeps its deadline and "ended" is
  // still held back.
  EXPECT_EQ(title.deadline(), t0 + std::chrono::seconds(6));
  title.expire(t0 + std::chrono::seconds(6));
  EXPECT_FALSE(title.deadline());
  // With no notice left, a further call must not show the title again; a second "ended" would make
  // the list below differ.
  title.expire(t0 + std::chrono::seconds(7));
  EXPECT_EQ(shown, (std::vector<std::string>{"menu", "saved", "ended"}));
}

TEST(BlinkSchedule, TheNextChangeOfWhatTheScreenShows) {
  using Clock = BlinkSchedule::Clock;
  const Clock::time_point start{};
  const BlinkSchedule blink(start);
  // Turns a frame number into a time after the start. The calls ask at half frames, such as 8.5,
  // because the cast to clock ticks drops fractions and a time right on a change could fall on
  // either side of it.
  const auto atFrame = [&](double frame) {
    return start + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(frame / render::kVgaFramesPerSecond));
  };
  console::Screen screen;
  screen.cursorVisible = true;
  // The cursor changes every 8 frames, the characters' blink every 16.
  EXPECT_EQ(blink.nextChange(screen, atFrame(0.5)), atFrame(8));
  // The next multiple of 8 after 8.5 is 16, where the cursor and the characters change together.
  EXPECT_EQ(blink.nextChange(screen, atFrame(8.5)), atFrame(16));
  // A hidden cursor needs no redraw, so just the multiples of 16 remain: 16 from both 0.5 and 8.5,
  // then 32.
  screen.cursorVisible = false;
  EXPECT_EQ(blink.nextChange(screen, atFrame(0.5)), atFrame(16));
  EXPECT_EQ(blink.nextChange(screen, atFrame(8.5)), atFrame(16));
  EXPECT_EQ(blink.nextChange(screen, atFrame(16.5)), atFrame(32));
  // By frame 16.5 the cursor has changed twice, at 8 and 16, and is back where it began, while the
  // characters have changed once. That is why the two phases differ.
  EXPECT_EQ(blink.phaseAt(atFrame(16.5)), (render::BlinkPhase{false, true}));
}

TEST(ScreenshotPath, ThePicturesDirectoryOfTheDesktop) {
  const std::string home = "/home/pelaaja";
  // The function gets the file's contents and the home directory as strings, so no file is read
  // here. $HOME in the value is replaced by the second argument.
  EXPECT_EQ(picturesDirFromUserDirs("XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n", home), home + "/Kuvat");
  EXPECT_EQ(picturesDirFromUserDirs("# comment\nXDG_DESKTOP_DIR=\"$HOME/Työpöytä\"\n"
                                    "XDG_PICTURES_DIR=\"/srv/kuvat\"\n",
                                    home),
            "/srv/kuvat");
  // An empty result means that no pictures directory is set. In this file, pointing an entry at
  // the home directory itself turns it off; a relative path and a missing entry come out the same.
  EXPECT_EQ(picturesDirFromUserDirs("XDG_PICTURES_DIR=\"$HOME/\"\n", home), "");
  EXPECT_EQ(picturesDirFromUserDirs("XDG_PICTURES_DIR=\"relative\"\n", home), "");
  EXPECT_EQ(picturesDirFromUserDirs("", home), "");
  // The file is shell assignments: the last one holds.
  EXPECT_EQ(picturesDirFromUserDirs("XDG_PICTURES_DIR=\"/srv/vanha\"\n"
                                    "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n",
                                    home),
            home + "/Kuvat");

  // Stands in for getenv and knows HOME alone. As that directory does not exist, no settings of
  // the machine running the test can be found there, and the fallback is the Pictures directory
  // under HOME.
  const auto env = [](const char* name) -> const char* {
    if (std::string(name) == "HOME") return "/nonexistent-home";
    return nullptr;
  };
  EXPECT_EQ(picturesDir(env), "/nonexistent-home/Pictures");
}

// The time stamp is the same in all three rounds, as for pictures taken within one second. The
// first name has no number and the next ones count from 2.
TEST(ScreenshotPath, ANewNameForEachPicture) {
  std::set<std::string> taken;
  const auto exists = [&](const std::string& p) { return taken.count(p) > 0; };
  for (const char* expected :
       {"/k/ossin-grillikoju-20261222-190412.png", "/k/ossin-grillikoju-20261222-190412-2.png",
        "/k/ossin-grillikoju-20261222-190412-3.png"}) {
    const std::string name = screenshotFile("/k", "20261222-190412", exists);
    EXPECT_EQ(name, expected);
    // Marks the name as used, so that the next round meets it and has to go one number further.
    taken.insert(name);
  }
}

}  // namespace
}  // namespace window
