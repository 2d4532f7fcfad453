// The browser's keydown events as the PC's keys.
#include "console/web/dom_keys.h"
#include "tests/support/pc_key_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using web::DomKey;
using web::PcKey;
using web::translateDomKey;

// Turns browser keydown events into PC keys through translateDomKey and compares kind and key with
// what the PC gives. A table of hand-written events covers characters, editing keys, modifiers and
// events that give no key. The PC key table shared with the terminal's tests is then run through
// domEventFor, which builds the event a browser would send for each row. Separate tests pin down
// the Break and Ctrl+C, which differ in kind: one is a Break, the other an ordinary key.
console::Key ext(int scan) { return console::extendedKey(static_cast<char>(scan)); }
console::Key byte(int b) { return console::Key(1, static_cast<char>(b)); }

struct KeyCase {
  // Used as the test's name, so it must be unique and made of letters, digits and underscores.
  const char* label;
  // Written in braces, the order is key, code, ctrl, alt, shift, and flags left out are false.
  DomKey event;
  console::Key expected;  // empty: no key
};

// The physical code may be left out, for events where only the key's name matters.
DomKey plain(const char* key, const char* code = "") { return {key, code}; }
DomKey ctrl(const char* key, const char* code = "") { return {key, code, true}; }

class DomKeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(DomKeyTable, GivesThePcKey) {
  const KeyCase& c = GetParam();
  const PcKey pc = translateDomKey(c.event);
  // For an event without a key only the kind is checked.
  if (c.expected.empty()) {
    EXPECT_EQ(pc.kind, PcKey::Kind::None);
  } else {
    // Ends the case on a wrong kind, since the key below has a meaning only for Kind::Key.
    ASSERT_EQ(pc.kind, PcKey::Kind::Key);
    EXPECT_EQ(pc.key, c.expected);
  }
}

// Two cases look alike but go different ways. Ctrl and Alt together are how AltGr arrives, so the
// typed '@' wins over both modifiers. Alt alone goes by the physical key: "a" typed on KeyQ gives
// 10h, the scan code of Q, not 1Eh for A. The euro sign gives no key, as code page 437 has no byte
// for it.
INSTANTIATE_TEST_SUITE_P(
    Keys, DomKeyTable,
    testing::Values(KeyCase{"letter", plain("a", "KeyA"), byte('a')},
                    KeyCase{"capital", {"A", "KeyA", false, false, true}, byte('A')},
                    KeyCase{"digit", plain("2", "Digit2"), byte('2')},
                    KeyCase{"space", plain(" ", "Space"), byte(' ')},
                    KeyCase{"a_umlaut", plain("ä", "Quote"), byte(0x84)},
                    KeyCase{"o_umlaut", plain("ö", "Semicolon"), byte(0x94)},
                    KeyCase{"a_ring", plain("å", "BracketLeft"), byte(0x86)},
                    KeyCase{"capital_a_umlaut", plain("Ä", "Quote"), byte(0x8E)},
                    KeyCase{"capital_o_umlaut", plain("Ö", "Semicolon"), byte(0x99)},
                    KeyCase{"capital_a_ring", plain("Å", "BracketLeft"), byte(0x8F)},
                    KeyCase{"enter", plain("Enter", "Enter"), byte(13)},
                    KeyCase{"backspace", plain("Backspace", "Backspace"), byte(8)},
                    KeyCase{"tab", plain("Tab", "Tab"), byte(9)},
                    KeyCase{"shift_tab", {"Tab", "Tab", false, false, true}, ext(0x0F)},
                    KeyCase{"escape", plain("Escape", "Escape"), byte(27)},
                    KeyCase{"up", plain("ArrowUp", "ArrowUp"), ext(0x48)},
                    KeyCase{"down", plain("ArrowDown", "ArrowDown"), ext(0x50)},
                    KeyCase{"left", plain("ArrowLeft", "ArrowLeft"), ext(0x4B)},
                    KeyCase{"right", plain("ArrowRight", "ArrowRight"), ext(0x4D)},
                    KeyCase{"home", plain("Home", "Home"), ext(0x47)},
                    KeyCase{"end", plain("End", "End"), ext(0x4F)},
                    KeyCase{"page_up", plain("PageUp", "PageUp"), ext(0x49)},
                    KeyCase{"page_down", plain("PageDown", "PageDown"), ext(0x51)},
                    KeyCase{"insert", plain("Insert", "Insert"), ext(0x52)},
                    KeyCase{"delete", plain("Delete", "Delete"), ext(0x53)},
                    KeyCase{"ctrl_left", ctrl("ArrowLeft", "ArrowLeft"), ext(0x73)},
                    KeyCase{"ctrl_home", ctrl("Home", "Home"), ext(0x77)},
                    KeyCase{"f1", plain("F1", "F1"), ext(0x3B)},
                    KeyCase{"f10", plain("F10", "F10"), ext(0x44)},
                    KeyCase{"f11", plain("F11", "F11"), ext(0x85)},
                    KeyCase{"f12", plain("F12", "F12"), ext(0x86)},
                    KeyCase{"shift_f1", {"F1", "F1", false, false, true}, ext(0x54)},
                    KeyCase{"ctrl_f12", ctrl("F12", "F12"), ext(0x8A)},
                    KeyCase{"alt_f1", {"F1", "F1", false, true}, ext(0x68)},
                    KeyCase{"ctrl_a", ctrl("a", "KeyA"), byte(1)},
                    KeyCase{"ctrl_shift_z", {"Z", "KeyZ", true, false, true}, byte(26)},
                    KeyCase{"ctrl_c_outside_a_line", ctrl("c", "KeyC"), byte(3)},
                    KeyCase{"altgr_at", {"@", "Digit2", true, true}, byte('@')},
                    KeyCase{"ctrl_digit", ctrl("1", "Digit1"), ""},
                    KeyCase{"alt_letter", {"x", "KeyX", false, true}, ext(0x2D)},
                    KeyCase{"alt_takes_the_physical_key", {"a", "KeyQ", false, true}, ext(0x10)},
                    KeyCase{"alt_punctuation", {",", "Comma", false, true}, ""},
                    KeyCase{"euro_sign", plain("€", "KeyE"), ""},
                    KeyCase{"dead_key", plain("Dead", "BracketRight"), ""},
                    KeyCase{"modifier", plain("Shift", "ShiftLeft"), ""},
                    KeyCase{"pause_alone", plain("Pause", "Pause"), ""}),
    [](const testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.label); });

// The browser's event for a row of the PC's key table: the key's name and
// its physical key as a US keyboard has them.
DomKey domEventFor(const grilli::test::PcKeyRow& row) {
  const std::string name = row.key;
  DomKey e;
  // A name of one character is a key that types it; longer names are keys such as Home or F1.
  if (name.size() == 1) {
    const char c = name[0];
    e.key = name;
    // Physical letter keys are named with the capital whatever is typed, so 'q' gives "KeyQ".
    if (c >= 'a' && c <= 'z') e.code = std::string("Key") + static_cast<char>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') e.code = "Digit" + name;
    if (c == '-') e.code = "Minus";
    if (c == '=') e.code = "Equal";
  } else {
    // The table has the arrows by their short names, but the browser puts "Arrow" in front: "Left"
    // becomes "ArrowLeft".
    const bool arrow = name == "Left" || name == "Right" || name == "Up" || name == "Down";
    e.key = arrow ? "Arrow" + name : name;
    // For these keys the browser uses the same word for the key and for its physical place.
    e.code = e.key;
  }
  // A row holds a single modifier, so at most one of the three flags is set.
  e.shift = row.mod == grilli::test::Mod::Shift;
  e.ctrl = row.mod == grilli::test::Mod::Ctrl;
  e.alt = row.mod == grilli::test::Mod::Alt;
  return e;
}

TEST(DomKeys, ThePcKeyTableGivesThePcCodes) {
  for (const auto& row : grilli::test::kPcKeyRows) {
    // Rows marked as unreachable in a browser are passed over, as no event there could give their
    // code.
    if (row.unreachable.browser != nullptr) continue;
    const PcKey pc = translateDomKey(domEventFor(row));
    // The check does not end the test, so one run reports every row that fails; the message names
    // the key and modifier.
    EXPECT_EQ(pc.kind, PcKey::Kind::Key) << row.key << " mod " << int(row.mod);
    EXPECT_EQ(pc.key, ext(row.code)) << row.key << " mod " << int(row.mod);
  }
}

TEST(DomKeys, CtrlBreakIsTheBreak) {
  // The same press may be named "Pause" or "Cancel" by the browser, and both must work. Without
  // Ctrl, Pause gives no key at all, as the table above has it.
  EXPECT_EQ(translateDomKey(ctrl("Pause", "Pause")).kind, PcKey::Kind::Break);
  EXPECT_EQ(translateDomKey(ctrl("Cancel", "Pause")).kind, PcKey::Kind::Break);
}

// The console decides when Ctrl+C is the Break; the page hands it over as
// the key with code 3, with Shift too.
TEST(DomKeys, CtrlCIsTheKeyCode3) {
  // With Shift the browser reports a capital "C", so the letter's case must not matter: C is the
  // third letter and gives code 3 both ways.
  for (const DomKey& event : {ctrl("c", "KeyC"), DomKey{"C", "KeyC", true, false, true}}) {
    const PcKey pc = translateDomKey(event);
    ASSERT_EQ(pc.kind, PcKey::Kind::Key) << event.key;
    EXPECT_EQ(pc.key, byte(3)) << event.key;
  }
}

}  // namespace
