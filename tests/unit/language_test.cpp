// The choice of the language and the lookup of its texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "language/catalogue.h"
#include "language/language.h"
#include "tests/support/selected_language.h"
#include "tests/support/test_files.h"

namespace grilli::test {
namespace {

TEST(Language, FinnishShowsTheSourceItselfAndEnglishItsTranslation) {
  constexpr std::string_view kWeather = MSG("Sää on: ");
  // The tests share one selection for the whole process and start from Finnish, so a test that
  // selects another language must leave "fi" selected behind it.
  EXPECT_EQ(language::selected(), "fi");
  // The very bytes of the source, so the Finnish game is as it was.
  EXPECT_EQ(language::tr(kWeather).data(), kWeather.data());
  const SelectedLanguage english("en");
  EXPECT_EQ(language::tr(kWeather), "Weather: ");
  // A text that no catalogue has, and the empty text, stay as they are.
  EXPECT_EQ(language::tr("------"), "------");
  EXPECT_EQ(language::tr(""), "");
  // The same words in another context are another text.
  EXPECT_EQ(language::tr(MSG_CTX("the answer yes, typed", "k")), "y");
  // The context is part of the lookup: "k" has a translation under the context above, yet under an
  // unknown one it comes back as it is.
  EXPECT_EQ(language::tr(MSG_CTX("no such context", "k")), "k");
}

TEST(Language, CodesAndTheNamesEachLanguageGivesItself) {
  ASSERT_GE(language::codes().size(), 2u);
  EXPECT_EQ(language::codes()[0], "fi");
  EXPECT_EQ(language::nameOf("fi"), "suomi");
  EXPECT_EQ(language::nameOf("en"), "English");
  EXPECT_EQ(language::nameOf("xx"), "");
  // A refused code returns false and leaves the earlier selection in force.
  EXPECT_FALSE(language::select("xx"));
  EXPECT_EQ(language::selected(), "fi");
}

// The match is exact: "EN" and "en " with its trailing blank both fall back to "fi" with a
// warning, while an unset or empty variable gives "fi" silently.
TEST(Language, TheValueOfTheVariableChoosesAndNothingElseDoes) {
  const struct {
    const char* value;
    std::string_view code;
    bool warned;
  } cases[] = {
      {nullptr, "fi", false},      {"", "fi", false},   {"fi", "fi", false},
      {"en", "en", false},         {"EN", "fi", true},  {"english", "fi", true},
      {"en_GB.UTF-8", "fi", true}, {"en ", "fi", true},
  };
  for (const auto& c : cases) {
    const language::Choice choice = language::choose(c.value);
    EXPECT_EQ(choice.code, c.code) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(!choice.warning.empty(), c.warned) << choice.warning;
  }
  EXPECT_NE(language::choose("sv").warning.find("GRILLI_LANGUAGE=sv"), std::string::npos);
}

TEST(Language, TheLocaleAloneLeavesTheGameInFinnish) {
  const ScopedEnv lang("LANG", "en_US.UTF-8"), all("LC_ALL", "en_US.UTF-8");
  const ScopedEnv unset(language::kVariable);
  language::selectFromEnvironment("test");
  EXPECT_EQ(language::selected(), "fi");
}

TEST(Language, AnUnknownValueIsReplacedByFinnishForTheProgramsStartedNext) {
  const ScopedEnv value(language::kVariable, "klingon");
  language::selectFromEnvironment("test");
  EXPECT_EQ(language::selected(), "fi");
  // The fallback is written back to the environment, which child processes inherit, so they get
  // "fi" and not "klingon".
  EXPECT_STREQ(std::getenv(language::kVariable), "fi");
  {
    const ScopedEnv english(language::kVariable, "en");
    language::selectFromEnvironment("test");
    EXPECT_EQ(language::selected(), "en");
  }
  // The block above left English selected, and the end of its environment value does not change
  // that, so Finnish is selected again for the tests that follow.
  language::select("fi");
}

TEST(Language, PatternsAndAnswers) {
  EXPECT_EQ(language::format("get %s games, %s", {"our", "now"}), "get our games, now");
  // With no arguments the pattern comes back whole: the percent sign before a blank is plain text,
  // and the unfilled %s stays.
  EXPECT_EQ(language::format("100% sure %s", {}), "100% sure %s");
  constexpr language::InContext kYes = MSG_CTX("the answer yes, typed", "k");
  EXPECT_TRUE(language::isAnswer("k", kYes));
  EXPECT_FALSE(language::isAnswer("y", kYes));
  const SelectedLanguage english("en");
  // In English both the translated key and the source's own "k" count as yes, but in Finnish "y"
  // does not. Case matters, and an empty input is no answer.
  EXPECT_TRUE(language::isAnswer("y", kYes));
  EXPECT_TRUE(language::isAnswer("k", kYes));
  EXPECT_FALSE(language::isAnswer("Y", kYes));
  EXPECT_FALSE(language::isAnswer("", kYes));
}

}  // namespace
}  // namespace grilli::test
