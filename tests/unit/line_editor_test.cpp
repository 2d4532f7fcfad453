/*
 * Drives LineEditor one key at a time and checks the text, the cursor and the result of apply. The
 * editor holds the state between keys: text, cursor position and insert or overwrite mode. A table
 * covers the editing keys, each case on a fresh editor, and separate tests cover Enter and the
 * limit of 255 characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/internal/line_editor.h"

namespace {

using console::extendedKey;
using console::Key;
using console::LineEditor;
namespace scan = console::scan;

// The caller owns the editor and can read its cursor or go on typing afterwards. The results of
// apply are dropped here, so tests that look for Done or Bell call apply themselves.
std::string edit(const std::vector<Key>& keys, LineEditor& ed) {
  for (const auto& k : keys) ed.apply(k);
  return ed.text();
}

// emplace_back(1, c) builds a string holding one copy of c, so each byte becomes a key of its own.
std::vector<Key> typed(const std::string& s) {
  std::vector<Key> keys;
  for (char c : s) keys.emplace_back(1, c);
  return keys;
}

TEST(LineEditor, EditsInPlace) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* text;
    std::size_t cursor;
  };
  // Takes the first list by value, so it can append to its own copy and return that. Calls nest to
  // join three parts, as in typing, then Home, then more typing.
  auto cat = [](std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Key left = extendedKey(scan::kLeft), right = extendedKey(scan::kRight);
  const Key home = extendedKey(scan::kHome), end = extendedKey(scan::kEnd);
  const Key ins = extendedKey(scan::kInsert), del = extendedKey(scan::kDelete);
  // Text and cursor are those after the last key. A tab fills up to the next multiple of 8: with
  // the cursor at 3 in "abcdef" it inserts five blanks, and the cursor lands on 8. In the control
  // code case \x01 is dropped, but \x7f is taken as a character.
  const Case cases[] = {
      {"typing", typed("abc"), "abc", 3},
      {"backspace", cat(typed("abc"), {"\b"}), "ab", 2},
      {"backspace at start", {"\b"}, "", 0},
      {"esc clears", cat(typed("abc"), {"\x1b"}), "", 0},
      {"overwrite at start", cat(typed("abc"), cat({home}, typed("X"))), "Xbc", 1},
      {"insert mode", cat(typed("abc"), cat({home, ins}, typed("X"))), "Xabc", 1},
      {"left and backspace", cat(typed("abc"), {left, "\b"}), "ac", 1},
      {"del at cursor", cat(typed("abc"), {home, del}), "bc", 0},
      {"del at end", cat(typed("abc"), {del}), "abc", 3},
      {"right past end stays", cat(typed("ab"), {right, right}), "ab", 2},
      {"end after home", cat(typed("abc"), {home, end}), "abc", 3},
      {"tab to eight", cat(typed("ab"), {"\t"}), "ab      ", 8},
      {"tab from eight", cat(typed("abcdefgh"), {"\t"}), "abcdefgh        ", 16},
      // A tab inserts in overwrite mode too: nothing typed is lost.
      {"tab at start in overwrite mode", cat(typed("12345678"), {home, "\t"}), "        12345678",
       8},
      {"tab inside in overwrite mode", cat(typed("abcdef"), {home, right, right, right, "\t"}),
       "abc     def", 8},
      {"tab in insert mode", cat(typed("abcdef"), {home, ins, right, "\t"}), "a       bcdef", 8},
      {"other extended keys ignored",
       cat(typed("a"), {extendedKey(scan::kF1), extendedKey(scan::kUp)}), "a", 1},
      {"control codes ignored", cat(typed("a"), {"\x01", "\x7f"}), "a\x7f", 2},
      {"cp437 letters", {"\x84", "\x94"}, "\x84\x94", 2},
  };
  for (const auto& c : cases) {
    // A new editor for each case, or insert mode and text would carry over into the next one.
    LineEditor ed;
    EXPECT_EQ(edit(c.keys, ed), c.text) << c.name;
    EXPECT_EQ(ed.cursor(), c.cursor) << c.name;
  }
}

TEST(LineEditor, EnterEndsTheLine) {
  LineEditor ed;
  edit(typed("12"), ed);
  // Enter shows in the result alone; it adds no character to the text.
  EXPECT_EQ(ed.apply("\r"), LineEditor::Result::Done);
  EXPECT_EQ(ed.text(), "12");
}

// At the limit a key that would lengthen the line is dropped with a bell, while one that replaces
// a character still works.
TEST(LineEditor, HoldsAtMost255CharactersAndRingsTheBell) {
  LineEditor ed;
  for (int i = 0; i < 255; ++i) ASSERT_EQ(ed.apply("x"), LineEditor::Result::Editing);
  EXPECT_EQ(ed.apply("y"), LineEditor::Result::Bell);
  EXPECT_EQ(ed.text(), std::string(255, 'x'));
  // Overwriting inside a full line is still allowed.
  ed.apply(extendedKey(scan::kHome));
  EXPECT_EQ(ed.apply("z"), LineEditor::Result::Editing);
  EXPECT_EQ(ed.text()[0], 'z');
  // A tab that would pass the limit rings the bell and inserts nothing; one
  // that just fits is taken.
  LineEditor tabs;
  // From 250 the next tab stop is 256, so the six blanks would pass 255; none of them goes in, and
  // the cursor stays.
  for (int i = 0; i < 250; ++i) tabs.apply("x");
  EXPECT_EQ(tabs.apply("\t"), LineEditor::Result::Bell);
  EXPECT_EQ(tabs.text(), std::string(250, 'x'));
  EXPECT_EQ(tabs.cursor(), 250u);
  LineEditor fits;
  // From 247 the next stop is 248, so this tab needs a single blank.
  for (int i = 0; i < 247; ++i) fits.apply("x");
  EXPECT_EQ(fits.apply("\t"), LineEditor::Result::Editing);
  EXPECT_EQ(fits.text(), std::string(247, 'x') + " ");
  EXPECT_EQ(fits.apply("\t"), LineEditor::Result::Bell);  // 8 more would make 256
  EXPECT_EQ(fits.text().size(), 248u);
}

}  // namespace
