// A phone keyboard's inserted text as the PC's keys.
#include "console/web/inserted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The label becomes the test's name, so it may hold only letters, digits and underscores and must
// differ from the others. Empty bytes mean that the text types nothing.
struct TextCase {
  const char* label;
  std::string text;
  std::vector<int> bytes;  // one-byte keys, in order
};

class InsertedTextTable : public testing::TestWithParam<TextCase> {};

TEST_P(InsertedTextTable, TypesTheKeys) {
  const TextCase& c = GetParam();
  std::vector<int> got;
  for (const web::PcKey& pc : web::translateInsertedText(c.text)) {
    ASSERT_EQ(pc.kind, web::PcKey::Kind::Key);
    ASSERT_EQ(pc.key.size(), 1u) << "an extended key for " << c.label;
    // Through unsigned char, so that 0x84 compares as 132 and not as a negative number where char
    // is signed.
    got.push_back(static_cast<unsigned char>(pc.key[0]));
  }
  EXPECT_EQ(got, c.bytes);
}

// A line feed, a carriage return and the two as a pair each give a single 13. Broken UTF-8 costs
// only its own bytes: the x after a lone 0xC3 stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, InsertedTextTable,
    testing::Values(TextCase{"digits", "15", {'1', '5'}},
                    TextCase{"finnish_letters", "äöåÄÖÅ", {0x84, 0x94, 0x86, 0x8E, 0x99, 0x8F}},
                    TextCase{"word_and_blank", "k e", {'k', ' ', 'e'}},
                    TextCase{"line_breaks", "1\n2\r3\r\n", {'1', 13, '2', 13, '3', 13}},
                    TextCase{"tab", "\t", {9}},
                    TextCase{"outside_the_code_page", "a€😀b", {'a', 'b'}},
                    TextCase{"control_codes", std::string("a\x01\x7f", 3), {'a'}},
                    TextCase{"malformed_utf8", "\xC3x\xE2\x82", {'x'}}, TextCase{"empty", "", {}}),
    [](const testing::TestParamInfo<TextCase>& p) { return std::string(p.param.label); });

// A composition takes back what it typed: as many Backspaces as the text gave
// keys, so the characters typed before it stay.
TEST(ErasedText, OneBackspaceForEachKeyTheTextTyped) {
  // Counted in keys, not in bytes or characters: the two-byte line break is one Enter and takes
  // one Backspace, and a character that typed no key takes none, or the erasing would reach into
  // earlier text.
  const struct {
    const char* text;
    std::size_t backspaces;
  } cases[] = {{"ab", 2}, {"ä", 1}, {"¨", 0}, {"か漢", 0}, {"a€b", 2}, {"1\r\n", 2}, {"", 0}};
  for (const auto& c : cases) {
    const std::vector<web::PcKey> keys = web::eraseInsertedText(c.text);
    EXPECT_EQ(keys.size(), c.backspaces) << c.text;
    for (const web::PcKey& pc : keys) {
      EXPECT_EQ(pc.kind, web::PcKey::Kind::Key);
      EXPECT_EQ(pc.key, "\b") << c.text;
    }
  }
}

}  // namespace
