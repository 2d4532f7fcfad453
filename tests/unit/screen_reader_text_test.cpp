// The screen as the page's reader gets it: the rows, what is announced, and
// when.
#include "console/web/screen_reader_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using web::ScreenReaderText;

// Writes raw code page bytes into the cells of a row from column 1. Cells past the end of the
// bytes keep what they had, so a shorter text written over a longer one would leave its tail. The
// cast keeps bytes above 7Fh, such as C9h, from turning negative.
void put(console::Screen& s, int row, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    s.at(row, static_cast<int>(i) + 1).ch = static_cast<std::uint8_t>(bytes[i]);
  }
}

TEST(ScreenRows, GlyphsOfTheCodePageWithoutTrailingBlanks) {
  console::Screen s;
  put(s, 1, "\xC9\xCD\xBB");   // a box's top
  put(s, 2, "P\x84iv\x84  ");  // "Päivä" and blanks
  // The length is given because a string built from the bare literal would end at its first byte,
  // the zero.
  put(s, 25,
      std::string("\x00\xFF"
                  "x",
                  3));  // cells that show as nothing
  const std::vector<std::string> rows = web::screenRows(s);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "╔═╗");
  EXPECT_EQ(rows[1], "Päivä");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[24], "  x");
  // Row 2 is followed by 22 empty rows and then row 25, which makes 23 line breaks between the two
  // texts.
  EXPECT_EQ(web::joinRows(rows), "╔═╗\nPäivä" + std::string(23, '\n') + "  x");
}

TEST(JoinRows, LeavesOutTheEmptyRowsAtTheEnd) {
  EXPECT_EQ(web::joinRows({"a", "", "b", "", ""}), "a\n\nb");
  EXPECT_EQ(web::joinRows({"", ""}), "");
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. The news are the new rows joined by line breaks, with empty rows left out,
// unlike in joinRows.
struct NewRowsCase {
  const char* label;
  std::vector<std::string> before, after;
  std::string news;
};

class NewRowsTable : public testing::TestWithParam<NewRowsCase> {};

// Rows are compared by content and count, not by position. In a_repeated_row_counts the old screen
// held "Redo" and "?" once each, which accounts for one pair of the new screen's two; the other
// pair is the news.
TEST_P(NewRowsTable, AnnouncesOnlyWhatWasNotShown) {
  const NewRowsCase& c = GetParam();
  EXPECT_EQ(web::newRows(c.before, c.after), c.news);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewRowsTable,
    testing::Values(NewRowsCase{"first_screen", {}, {"a", "", "b"}, "a\nb"},
                    NewRowsCase{"one_row_changed", {"a", "b", "c"}, {"a", "B", "c"}, "B"},
                    NewRowsCase{"scrolled_up_a_row", {"a", "b", "c"}, {"b", "c", "d"}, "d"},
                    NewRowsCase{"a_repeated_row_counts",
                                {"x", "Redo", "?"},
                                {"Redo", "?", "Redo", "?"},
                                "Redo\n?"},
                    NewRowsCase{"rows_only_cleared", {"a", "b"}, {"a", ""}, ""}),
    [](const testing::TestParamInfo<NewRowsCase>& p) { return std::string(p.param.label); });

// What the platform does when it shows a new screen and then waits.
std::optional<ScreenReaderText::Update> shown(ScreenReaderText& reader, const console::Screen& s,
                                              double stillSeconds) {
  reader.screenChanged();
  return reader.update(s, stillSeconds);
}

TEST(ScreenReaderText, WaitsForTheScreenToSettleUnlessALineIsTyped) {
  ScreenReaderText reader;
  console::Screen s;
  put(s, 1, "frame");
  constexpr double kSettle = ScreenReaderText::kSettleSeconds;
  EXPECT_FALSE(shown(reader, s, kSettle / 2));
  // The screen has been still for a quarter of the settling time, so three quarters remain to
  // wait.
  EXPECT_DOUBLE_EQ(reader.secondsToSettle(kSettle / 4), kSettle * 3 / 4);
  const auto settled = reader.update(s, kSettle);
  ASSERT_TRUE(settled);
  EXPECT_EQ(settled->text, "frame");
  EXPECT_EQ(settled->news, "frame");
  EXPECT_EQ(reader.secondsToSettle(kSettle), std::numeric_limits<double>::infinity())
      << "nothing is due until the screen changes";
  EXPECT_FALSE(shown(reader, s, 10)) << "the same text again";

  put(s, 3, "Hinta? ");
  s.cursorVisible = true;
  // The visible cursor marks a line input, so the update comes with no still time at all, and only
  // the new row is news.
  s.cursorRow = 3;
  const auto prompt = shown(reader, s, 0);
  ASSERT_TRUE(prompt) << "a line input is a wait for the player at once";
  EXPECT_EQ(prompt->news, "Hinta?");

  // The cursor is still on row 3, so the change there counts as typing: the full text is updated,
  // but nothing is announced.
  put(s, 3, "Hinta? 9");
  const auto echo = shown(reader, s, 0);
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->text, "frame\n\nHinta? 9");
  EXPECT_EQ(echo->news, "") << "the echo of a typed key";

  put(s, 4, "Redo from start");
  // The cursor has moved from row 3 to row 5, so the prompt on its new row is news and not an
  // echo. Row 3 still shows "Hinta? 9" and is not repeated.
  s.cursorRow = 5;
  put(s, 5, "Hinta? ");
  const auto redo = shown(reader, s, 0);
  ASSERT_TRUE(redo);
  EXPECT_EQ(redo->news, "Redo from start\nHinta?");

  // The program writes over the row typed on and reads the next line on an
  // empty row: no echo, the words are new.
  put(s, 5, "Liian kallis");
  s.cursorRow = 6;
  const auto moved = shown(reader, s, 0);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->news, "Liian kallis") << "a change on the row typed on before is no echo";
}

TEST(ScreenReaderText, ThePictureAndBack) {
  ScreenReaderText reader;
  console::Screen s;
  put(s, 1, "text");
  // updateNow needs neither a settled screen nor a call to screenChanged before it.
  ASSERT_TRUE(reader.updateNow(s));
  // Only the mode changes from here on; the cells keep "text" throughout, so each update below
  // comes from the mode alone.
  s.mode = console::ScreenMode::Graphics320x200;
  const auto picture = reader.updateNow(s);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->picture);
  EXPECT_EQ(picture->text, "");
  EXPECT_FALSE(reader.updateNow(s));
  // Mode 12 has no text either, and it is not the picture: its words go.
  s.mode = console::ScreenMode::Graphics640x480;
  // The text is empty in both graphics modes, so the picture flag is the only difference that can
  // bring this update.
  const auto twelve = reader.updateNow(s);
  ASSERT_TRUE(twelve) << "the picture's words stay after the picture";
  EXPECT_FALSE(twelve->picture);
  EXPECT_EQ(twelve->text, "");
  s.mode = console::ScreenMode::Text;
  const auto back = reader.updateNow(s);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->picture);
  EXPECT_EQ(back->news, "text") << "after the picture every row is new";
}

}  // namespace
