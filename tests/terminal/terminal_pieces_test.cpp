// The pieces of the terminal platform that need no terminal: key
// translation, colours, glyphs, the speaker.
#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/audio/speaker.h"
#include "console/audio/speaker_worker.h"
#include "console/platform.h"
#include "console/system/clock.h"
#include "console/terminal/glyphs.h"
#include "console/terminal/key_translator.h"
#include "console/terminal/terminal_colors.h"
#include "console/terminal/true_color_description.h"
#include "tests/support/forked_child.h"
#include "tests/support/pc_key_table.h"
#include "tests/support/square_wave.h"
#include "tests/support/test_files.h"

// After the machine's headers: its macros name terminal capabilities.
#include <term.h>

namespace {

namespace fs = std::filesystem;
using console::Key;
using grilli::test::readFile;
using grilli::test::ScopedEnv;
using grilli::test::TempDir;
using terminal::RawInput;

// Feeds fixed input to the terminal platform's parts and compares what comes out with values
// worked out beforehand. The key tests build runs of RawInput with small helpers, pass them
// through the byte assembler or the key translator and compare the results. The colour and glyph
// tests ask for single mappings, and one compiles a terminal description and loads it back through
// curses. The sound tests that look at samples point SDL at its disk driver through environment
// variables, which must be set before the speaker exists, and then read the 16-bit samples back
// from a file.
RawInput ch(int c) { return {false, c}; }
RawInput code(int c) { return {true, c}; }
// Scan codes such as 85h do not fit a signed char as positive numbers; the cast keeps their eight
// bits, which is what the comparison needs.
Key ext(int scan) { return console::extendedKey(static_cast<char>(scan)); }
// The count comes before the character: key(0x84) is one byte of value 84h, not the two bytes that
// UTF-8 would use for the same letter.
Key key(int c) { return Key(1, static_cast<char>(c)); }

// ---- keys -------------------------------------------------------------------

struct KeyCase {
  // Becomes the end of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* what;
  // Handed over in a single translate call, so an ESC and what follows it are judged together as
  // one run.
  std::vector<RawInput> inputs;
  std::vector<Key> keys;
};
// googletest finds this by the argument's namespace, so it has to stay beside KeyCase. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class KeyTranslation : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesThePcKeys) {
  // Key code 600 stands in for one that curses hands out at run time. The translator learns it
  // here, paired with scan code 8Dh, and the case run_time_key_code depends on that pair.
  const terminal::KeyTranslator translator({{600, static_cast<char>(0x8D)}});
  std::vector<Key> keys;
  // The result tells whether the run held a break. None of these cases has one, so it must be
  // false even where input is dropped.
  EXPECT_FALSE(translator.translate(GetParam().inputs, keys));
  EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    testing::Values(
        KeyCase{"enter_tab_esc", {ch(13), ch(9), ch(27)}, {key(13), key(9), key(27)}},
        KeyCase{"backspace_as_del_bs_or_code",
                {ch(127), ch(8), code(KEY_BACKSPACE)},
                {key(8), key(8), key(8)}},
        KeyCase{"finnish_letters_as_cp437",
                {ch(U'ä'), ch(U'Ö'), ch(U'å')},
                {key(0x84), key(0x99), key(0x86)}},
        KeyCase{"character_without_cp437_byte_dropped", {ch(U'€'), ch('a')}, {key('a')}},
        KeyCase{"cursor_keys",
                {code(KEY_UP), code(KEY_DOWN), code(KEY_LEFT), code(KEY_RIGHT)},
                {ext(0x48), ext(0x50), ext(0x4B), ext(0x4D)}},
        KeyCase{"editing_keys",
                {code(KEY_HOME), code(KEY_END), code(KEY_PPAGE), code(KEY_NPAGE), code(KEY_IC),
                 code(KEY_DC)},
                {ext(0x47), ext(0x4F), ext(0x49), ext(0x51), ext(0x52), ext(0x53)}},
        KeyCase{"function_keys",
                {code(KEY_F(1)), code(KEY_F(10)), code(KEY_F(11)), code(KEY_F(12))},
                {ext(0x3B), ext(0x44), ext(0x85), ext(0x86)}},
        KeyCase{"shifted_and_ctrl_function_keys",
                {code(KEY_F(13)), code(KEY_F(24)), code(KEY_F(25)), code(KEY_F(36))},
                {ext(0x54), ext(0x88), ext(0x5E), ext(0x8A)}},
        KeyCase{"keypad_enter", {code(KEY_ENTER)}, {key(13)}},
        KeyCase{"run_time_key_code", {code(600)}, {ext(0x8D)}},
        KeyCase{"unknown_key_code_dropped", {code(KEY_MOUSE), ch('x')}, {key('x')}},
        KeyCase{"esc_before_letter_or_digit_is_alt",
                {ch(27), ch('a'), ch(27), ch('Q'), ch(27), ch('9')},
                {ext(0x1E), ext(0x10), ext(0x80)}},
        KeyCase{
            "lone_esc_before_letter_stays_esc", {{false, 27, true}, ch('a')}, {key(27), key('a')}},
        KeyCase{"unknown_sequence_swallowed",
                {ch(27), ch('['), ch('1'), ch(';'), ch('9'), ch('Z'), ch('k')},
                {key('k')}},
        KeyCase{"tilde_sequences_swallowed",
                {ch(27),  ch('['), ch('2'), ch('0'), ch('0'), ch('~'), ch(27),
                 ch('['), ch('2'), ch('9'), ch(';'), ch('5'), ch('~'), ch(27),
                 ch('['), ch('2'), ch(';'), ch('0'), ch('~'), ch('k')},
                {key('k')}},
        KeyCase{"unknown_ss3_sequence_swallowed", {ch(27), ch('O'), ch('x'), ch('k')}, {key('k')}},
        KeyCase{"terminal_answer_strings_swallowed",
                {ch(27),  ch('_'),  ch('G'), ch('i'), ch('='), ch('3'), ch(';'), ch('O'), ch('K'),
                 ch(27),  ch('\\'), ch('k'), ch(27),  ch(']'), ch('1'), ch(7),   ch('j'), ch(27),
                 ch('['), ch('?'),  ch('6'), ch('2'), ch(';'), ch('4'), ch('c'), ch('m')},
                {key('k'), key('j'), key('m')}},
        KeyCase{"esc_before_other_character_stays_esc",
                {ch(27), ch(' '), ch(27)},
                {key(27), key(' '), key(27)}},
        KeyCase{"esc_before_key_code_stays_esc", {ch(27), code(KEY_UP)}, {key(27), ext(0x48)}},
        // Held together, Alt comes before Ctrl and Ctrl before Shift.
        KeyCase{"ctrl_alt_is_alt_and_ctrl_shift_is_ctrl",
                terminal::rawInputsFromBytes("\033[1;7D\033[15;7~\033[1;6P"),
                {ext(0x9B), ext(0x6C), ext(0x5E)}}),
    [](const auto& p) { return std::string(p.param.what); });

struct BytesCase {
  const char* what;
  std::vector<int> bytes;  // a byte, or a key code above 255
  // The key code flag and the value are compared, one input at a time; the third field of RawInput
  // is not.
  std::vector<RawInput> inputs;
};
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.what; }

class Utf8Input : public testing::TestWithParam<BytesCase> {};

TEST_P(Utf8Input, BytesBecomeCharactersAndABadByteGoesAlone) {
  // One assembler serves the whole case, because a character's bytes arrive in separate calls and
  // the unfinished part must be kept between them.
  terminal::Utf8Assembler assembler;
  std::vector<RawInput> inputs;
  for (int b : GetParam().bytes) {
    // curses numbers its key codes from above 255, so one list of ints can mix bytes and key codes
    // without a second field.
    if (b > 255) {
      assembler.keyCode(b, inputs);
    } else {
      assembler.byte(static_cast<unsigned char>(b), inputs);
    }
  }
  // Stops here on a difference in length, since the loop below uses the same index for both lists.
  ASSERT_EQ(inputs.size(), GetParam().inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(inputs[i].keyCode, GetParam().inputs[i].keyCode) << i;
    EXPECT_EQ(inputs[i].value, GetParam().inputs[i].value) << i;
  }
}

// Cut sequences must vanish without taking the next input along. In E2 82 C3 A4 the first two
// bytes still lack a third when the new lead byte C3 arrives, so they are dropped, and C3 A4 gives
// ä alone. A key code has the same effect: C3 before KEY_UP leaves nothing behind, and the 'y'
// after it is read afresh.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Input,
    testing::Values(
        BytesCase{"ascii_and_letters",
                  {'a', 0xC3, 0xA4, 0xE2, 0x82, 0xAC},
                  {ch('a'), ch(U'ä'), ch(U'€')}},
        BytesCase{"invalid_byte_dropped_alone",
                  {'1', '2', 0xFF, '3', '4'},
                  {ch('1'), ch('2'), ch('3'), ch('4')}},
        BytesCase{"stray_continuation_dropped", {0x80, 'x'}, {ch('x')}},
        BytesCase{"cut_sequence_then_ascii", {0xC3, 'x', 0xC3, 0xB6}, {ch('x'), ch(U'ö')}},
        BytesCase{"cut_sequence_then_new_lead", {0xE2, 0x82, 0xC3, 0xA4}, {ch(U'ä')}},
        BytesCase{"key_code_ends_a_cut_sequence", {0xC3, KEY_UP, 'y'}, {code(KEY_UP), ch('y')}}),
    [](const auto& p) { return std::string(p.param.what); });

// xterm's bytes for the PC's keys with modifiers give the PC's codes even
// where the terminal description lacks them and curses hands the bytes on.
TEST(KeyTranslationPcTable, XtermBytesGiveThePcCodes) {
  // Built without run-time key codes, so the PC codes have to come from the byte sequences alone.
  const terminal::KeyTranslator translator;
  for (const auto& row : grilli::test::kPcKeyRows) {
    // Rows marked as unreachable in a terminal have no result to check here.
    if (row.unreachable.terminal != nullptr) continue;
    std::vector<Key> keys;
    EXPECT_FALSE(translator.translate(terminal::rawInputsFromBytes(row.xtermBytes), keys));
    // The list is new for each row and must hold exactly one key, so leftover characters of a
    // half-understood sequence fail the row too.
    EXPECT_EQ(keys, std::vector<Key>{ext(row.code)}) << row.key << " mod " << int(row.mod);
  }
}

TEST(KeyTranslationBreak, CtrlCIsNoKeyAndEndsTheRun) {
  const terminal::KeyTranslator translator;
  std::vector<Key> keys;
  // The 'a' typed before the Ctrl+C is still delivered, while the 'b' after it is lost with the
  // rest of the run.
  EXPECT_TRUE(translator.translate({ch('a'), ch(3), ch('b')}, keys));
  EXPECT_EQ(keys, std::vector<Key>{key('a')});
}

// ---- colours and glyphs -------------------------------------------------------

TEST(TerminalColors, PcColoursInEachKindOfTerminal) {
  using terminal::TerminalColor;
  using terminal::textColor;
  // 256 colours: the PC's exact shades from the fixed cube and grey ramp.
  EXPECT_EQ(textColor(1, 256), (TerminalColor{19, false}));    // blue 0000AA
  // In the 6x6x6 cube that starts at 16, 130 is 16 + 3*36 + 1*6 + 0: red at step 3, green at step
  // 1, no blue.
  EXPECT_EQ(textColor(6, 256), (TerminalColor{130, false}));   // brown AA5500
  // Step 16 of the grey ramp that starts at 232 has the level 8 + 16*10 = 168, or A8h, which is
  // nearer to AAh than the cube's AFh.
  EXPECT_EQ(textColor(7, 256), (TerminalColor{248, false}));   // light grey
  EXPECT_EQ(textColor(14, 256), (TerminalColor{227, false}));  // yellow FFFF55
  // 16 colours: the PC order (blue before red) mapped to the ANSI order.
  EXPECT_EQ(textColor(1, 16), (TerminalColor{4, false}));
  // The two orders differ in having bits 0 and 2 exchanged: red is 100 in binary on the PC and 001
  // in ANSI.
  EXPECT_EQ(textColor(4, 16), (TerminalColor{1, false}));
  // The bright bit stays in place while the lower three are mapped: 12 is 8 + 4 and becomes 8 + 1.
  EXPECT_EQ(textColor(12, 16), (TerminalColor{9, false}));
  EXPECT_EQ(textColor(6, 16), (TerminalColor{3, false}));
  EXPECT_EQ(textColor(7, 16), (TerminalColor{7, false}));  // the last dark one
  EXPECT_EQ(textColor(8, 16), (TerminalColor{8, false}));  // dark grey, the first bright one
  // 8 colours: bright through bold.
  EXPECT_EQ(textColor(12, 8), (TerminalColor{1, true}));
  // Dark grey is bright black, so with eight colours it is colour 0 with bold.
  EXPECT_EQ(textColor(8, 8), (TerminalColor{0, true}));
  EXPECT_EQ(textColor(3, 8), (TerminalColor{6, false}));
  // The background is black, also where colour 0 of the theme is not.
  EXPECT_EQ(terminal::backgroundColor(256), 16);
  // With only eight colours there is no cube to take a fixed black from, so colour 0 has to do.
  EXPECT_EQ(terminal::backgroundColor(8), 0);
}

TEST(TerminalColors, TrueColourGivesTheVgaValues) {
  // The levels 00h, 55h, AAh, FFh; brown has its green at 55h.
  EXPECT_EQ(terminal::vgaColor(6), 0xAA5500u);
  EXPECT_EQ(terminal::vgaColor(7), 0xAAAAAAu);
  EXPECT_EQ(terminal::vgaColor(8), 0x555555u);
  EXPECT_EQ(terminal::vgaColor(9), 0x5555FFu);
  EXPECT_EQ(terminal::vgaColor(30), 0xFFFF55u);  // blink taken off
  EXPECT_EQ(terminal::trueTextColor(6, true), 0xAA5500);
  // Without true colour the result is a palette number instead of an RGB value, and the blink bit
  // goes here as well: 22 - 16 = 6.
  EXPECT_EQ(terminal::trueTextColor(22, false), 6);

  // xterm-256color's own strings, through curses's own parameter engine.
  const std::string setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  const std::string setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  // The flag chooses between text and background: true gives a string that sends 38;2, false one
  // that sends 48;2.
  const std::string fg = terminal::trueColorCapability(setaf, true);
  const std::string bg = terminal::trueColorCapability(setab, false);
  auto apply = [](const std::string& cap, int colour) {
    // tiparm returns a buffer of its own that the next call may overwrite, so the result is copied
    // at once.
    return std::string(tiparm(cap.c_str(), colour));
  };
  EXPECT_EQ(apply(fg, 0), "\033[38;2;0;0;0m");
  EXPECT_EQ(apply(fg, 6), "\033[38;2;170;85;0m");
  EXPECT_EQ(apply(fg, 12), "\033[38;2;255;85;85m");
  EXPECT_EQ(apply(fg, 15), "\033[38;2;255;255;255m");
  EXPECT_EQ(apply(bg, 0), "\033[48;2;0;0;0m");
  EXPECT_EQ(apply(bg, 1), "\033[48;2;0;0;170m");
  // The picture's colours above 15 stay the terminal's own.
  EXPECT_EQ(apply(fg, 16), "\033[38;5;16m");
  EXPECT_EQ(apply(fg, 231), "\033[38;5;231m");
  EXPECT_EQ(apply(bg, 200), "\033[48;5;200m");
  // A terminal with no colour string must not be given one.
  EXPECT_EQ(terminal::trueColorCapability("", true), "");
}

TEST(TerminalColors, OwnDescriptionIsTheTerminalsWithTheVgaStrings) {
  const std::string setaf = terminal::trueColorCapability(
      "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", true);
  const std::string setab = terminal::trueColorCapability(
      "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m", false);
  const std::string source = terminal::trueColorSource("xterm-256color", setaf, setab);
  EXPECT_EQ(source.find('\033'), std::string::npos) << "escapes are written as \\E";
  // Declared outside the block so that the path is still known after the description has been
  // destroyed.
  std::string dir;
  {
    auto compiled = terminal::CompiledDescription::compile(source);
    // The optional is dereferenced next, so a failed compile has to end the test here.
    ASSERT_TRUE(compiled.has_value()) << "tic failed on:\n" << source;
    dir = compiled->directory();
    // Read back as curses reads it.
    const ScopedEnv terminfo("TERMINFO", dir);
    // With a place to put the error, setupterm returns a failure; given a null pointer it would
    // print a message and end the program.
    int error = 0;
    // setupterm replaces curses's current terminal, so the earlier one is kept to be put back.
    TERMINAL* before = cur_term;
    ASSERT_EQ(setupterm(terminal::kTrueColorTermName, STDOUT_FILENO, &error), OK);
    EXPECT_EQ(std::string(tigetstr("setaf")), setaf);
    EXPECT_EQ(std::string(tigetstr("setab")), setab);
    EXPECT_EQ(std::string(tiparm(tigetstr("setaf"), 6)), "\033[38;2;170;85;0m");
    EXPECT_EQ(tigetnum("colors"), 256);  // the rest is xterm-256color's
    EXPECT_EQ(std::string(tigetstr("cup")), "\033[%i%p1%d;%p2%dH");
    // The entry loaded here is freed and the earlier terminal made current again, so later code
    // does not go on using this test's description.
    del_curterm(cur_term);
    set_curterm(before);
  }
  EXPECT_FALSE(fs::exists(dir)) << "the directory outlived the description";
}

TEST(Glyphs, Utf8TerminalShowsTheCodePageGlyphs) {
  // The predicate says which characters the terminal can show; here it accepts them all, so no
  // look-alike is needed.
  const terminal::GlyphTable table([](char32_t) { return true; });
  EXPECT_EQ(table.at(0x84), L'ä');
  EXPECT_EQ(table.at(0x01), L'\u263A');
  EXPECT_EQ(table.at(0x10), L'\u25BA');
  EXPECT_EQ(table.at(0x11), L'\u25C4');
  EXPECT_EQ(table.at(0xC9), L'\u2554');
  EXPECT_EQ(table.at(0xB1), L'\u2592');
  // These three bytes come out as blanks, not as control characters.
  for (int b : {0x00, 0x7F, 0xFF}) EXPECT_EQ(table.at(static_cast<std::uint8_t>(b)), L' ') << b;
}

TEST(Glyphs, AsciiTerminalShowsLookAlikes) {
  // Only characters below 80h can be shown, which forces a look-alike for the rest of the code
  // page.
  const terminal::GlyphTable table([](char32_t cp) { return cp < 0x80; });
  EXPECT_EQ(table.at('A'), L'A');
  EXPECT_EQ(table.at(0x84), L'a');  // ä
  EXPECT_EQ(table.at(0x99), L'O');  // Ö
  EXPECT_EQ(table.at(0xB3), L'|');
  EXPECT_EQ(table.at(0xC4), L'-');
  EXPECT_EQ(table.at(0xCD), L'=');
  EXPECT_EQ(table.at(0xC9), L'+');
  EXPECT_EQ(table.at(0xB1), L'#');
  EXPECT_EQ(table.at(0x10), L'>');
  EXPECT_EQ(table.at(0xF8), L'o');  // °
  for (int b = 0; b < 256; ++b) {
    const wchar_t g = table.at(static_cast<std::uint8_t>(b));
    // Holds for all 256 bytes, low control codes included: the result is printable ASCII from 20h
    // to 7Eh.
    EXPECT_TRUE(g >= 0x20 && g < 0x7F) << "byte " << b;
  }
}

// ---- speaker --------------------------------------------------------------------

long risingEdges(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  long n = 0;
  // A period starts where a sample at or below zero is followed by one above it, so a wave that
  // rises out of silence is counted too.
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] <= 0 && s[i] > 0) ? 1 : 0;
  // A range that begins high has no earlier sample to compare with, so its first period is added
  // by hand: 441 periods show 440 rises inside the range, plus this one. The range must not be
  // empty, as s[from] is read.
  return n + (s[from] > 0 ? 1 : 0);
}

TEST(SquareWave, ExactFrequencyAndLength) {
  // 441 Hz at 44100: periods of exactly 100 samples, half high, half low.
  const auto a = grilli::test::squareWave(441, 44100, 44100, 1000);
  ASSERT_EQ(a.size(), 44100u);
  EXPECT_EQ(risingEdges(a, 0, a.size()), 441);
  EXPECT_EQ(a[0], 1000);
  EXPECT_EQ(a[49], 1000);
  EXPECT_EQ(a[50], -1000);
  EXPECT_EQ(a[100], 1000);
  // 1000 Hz does not divide the rate; the count of periods is still exact.
  const auto b = grilli::test::squareWave(1000, 44100, 44100, 1000);
  EXPECT_EQ(risingEdges(b, 0, b.size()), 1000);
}

TEST(SquareWave, InaudibleFrequenciesAreSilenceOfTheSameLength) {
  // Zero, a negative value, and one above half the rate, 22050 Hz, which samples cannot carry.
  for (int hz : {0, -5, 30000}) {
    const auto s = grilli::test::squareWave(hz, 500, 44100, 1000);
    EXPECT_EQ(s.size(), 500u);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; })) << hz;
  }
}

TEST(Speaker, TonesFollowEachOtherWithoutAGap) {
  TempDir dir;
  const fs::path file = dir.path() / "speaker.raw";
  // Both variables must be in place before the speaker is made, since SDL picks its driver and
  // file when it opens the sound.
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
  {
    audio::Speaker speaker;
    ASSERT_TRUE(speaker.hasDevice());
    speaker.play(441, 0.1);
    speaker.play(882, 0.05);
    // Waits at most 200 times 10 ms, two seconds, so a device that never takes the samples cannot
    // hang the test.
    for (int i = 0; i < 200 && speaker.queuedSeconds() > 0; ++i) usleep(10000);
    usleep(100000);  // the last buffer reaches the file
  }
  const std::string raw = readFile(file);
  // Each sample is two bytes.
  std::vector<std::int16_t> s(raw.size() / 2);
  std::memcpy(s.data(), raw.data(), s.size() * 2);
  const auto first = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
  const auto last = std::find_if(s.rbegin(), s.rend(), [](std::int16_t v) { return v != 0; });
  // If the file is all silence, the positions worked out below would mean nothing.
  ASSERT_NE(first, s.end());
  const auto begin = static_cast<std::size_t>(first - s.begin());
  // The reverse search has passed over the silent samples at the end; taking their number from the
  // size gives the position just after the last sounding one.
  const auto end = s.size() - static_cast<std::size_t>(last - s.rbegin());
  // 0.1 s and 0.05 s at 44100 Hz, with no silent sample between them.
  EXPECT_EQ(end - begin, 4410u + 2205u);
  EXPECT_TRUE(std::none_of(s.begin() + static_cast<long>(begin), s.begin() + static_cast<long>(end),
                           [](std::int16_t v) { return v == 0; }));
  // Each starts a period every 100 and every 50 samples: 45 starts apiece.
  EXPECT_EQ(risingEdges(s, begin, begin + 4410), 45);
  // Each tone is 44.1 periods long, 4410 / 100 and 2205 / 50, so 44 whole periods and the start of
  // a 45th. The second range begins on the second tone's first sample.
  EXPECT_EQ(risingEdges(s, begin + 4410, end), 45);
}

// Whatever the machine's sound, the speaker writes nothing on standard error:
// without a sound card ALSA's library would list every device it lacks.
TEST(Speaker, SaysNothingOnStandardError) {
  TempDir dir;
  const fs::path err = dir.path() / "stderr.txt";
  // Runs in a child process, because the changed environment and the redirected standard error
  // would otherwise stay with the test program.
  const auto end = grilli::test::runInChild([&] {
    // Removes a driver chosen by the environment, so that SDL looks for the machine's own sound.
    unsetenv("SDL_AUDIODRIVER");
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A separate exit code keeps a failed redirection from passing as a silent speaker.
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) return 2;
    audio::Speaker speaker;
    speaker.play(440, 0.05);
    return 0;
  });
  // Checked first, as an empty file proves nothing if the child ended before it played.
  ASSERT_EQ(end, grilli::test::exitedWith(0));
  EXPECT_EQ(readFile(err), "");
}

// Waits up to a second for the worker's device to be open or closed.
bool deviceBecomes(audio::SpeakerWorker& worker, bool open) {
  // 200 tries 5 ms apart make up the second.
  for (int i = 0; i < 200; ++i) {
    if (worker.deviceOpen() == open) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The device is not touched at the start, opens for the first tone, plays the
// run whole and goes after the hold; a release lets it go at once.
TEST(SpeakerWorker, OpensForTonesAndLetsTheDeviceGoWhenSilent) {
  TempDir dir;
  const fs::path file = dir.path() / "worker.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
  {
    // The clock is passed in, and 0.2 is the hold in seconds: how long the device stays open after
    // the last sound.
    audio::SpeakerWorker worker([] { return sys::monotonicSeconds(); }, 0.2);
    EXPECT_FALSE(worker.deviceOpen());
    const double start = sys::monotonicSeconds();
    worker.play(441, 0.1);
    worker.play(882, 0.05);
    EXPECT_LT(sys::monotonicSeconds() - start, 0.005);  // handed over, not waited for
    EXPECT_TRUE(deviceBecomes(worker, true));
    worker.drain(1.0);
    // The two tones last 0.1 + 0.05 s, so a drain that came back earlier would have cut the run
    // short.
    EXPECT_GE(sys::monotonicSeconds() - start, 0.15);
    EXPECT_TRUE(worker.deviceOpen());  // held a while after the sound
    EXPECT_TRUE(deviceBecomes(worker, false));
    // Read after the device has closed, and before the next tone opens the same file again.
    const std::string raw = readFile(file);
    std::vector<std::int16_t> s(raw.size() / 2);
    std::memcpy(s.data(), raw.data(), s.size() * 2);
    // The run sounded whole: 0.1 s and 0.05 s at 44100 Hz.
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }),
              4410 + 2205);
    worker.play(441, 0.05);
    EXPECT_TRUE(deviceBecomes(worker, true));
    worker.release();
    // Asked once, without waiting: the device must already be closed when release returns.
    EXPECT_FALSE(worker.deviceOpen());
  }
}

// A drain waits no longer than it is told; a release forgets the sound that
// was cut, so that the next run is timed from its own tones.
TEST(SpeakerWorker, ADrainKeepsItsLimitAndAReleaseForgetsTheCutSound) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  audio::SpeakerWorker worker([] { return sys::monotonicSeconds(); }, 0.2);
  worker.play(441, 5.0);
  double start = sys::monotonicSeconds();
  worker.drain(0.2);
  EXPECT_LT(sys::monotonicSeconds() - start, 1.0);
  worker.release();
  worker.play(441, 0.05);
  start = sys::monotonicSeconds();
  worker.drain(2.0);
  EXPECT_LT(sys::monotonicSeconds() - start, 1.0);
}

// Unless told otherwise the device goes about two seconds after the sound:
// long enough for the pauses within a tune, short enough that an idle
// program soon has no audio thread.
TEST(SpeakerWorker, TheDefaultHoldIsAboutTwoSeconds) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  audio::SpeakerWorker worker([] { return sys::monotonicSeconds(); });
  worker.play(441, 0.01);
  ASSERT_TRUE(deviceBecomes(worker, true));
  const double start = sys::monotonicSeconds();
  while (worker.deviceOpen() && sys::monotonicSeconds() - start < 5.0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double held = sys::monotonicSeconds() - start;
  EXPECT_FALSE(worker.deviceOpen());
  EXPECT_GT(held, 1.5);
  EXPECT_LT(held, 3.0);
}

}  // namespace
