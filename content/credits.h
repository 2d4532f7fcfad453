// The credit settings: who made and published this game, where feedback
// goes, and the year. One place for the banner, the credits, the
// instruction screen, the thanks screen and the printed report.
#pragma once

#include <string_view>

#include "language/message.h"

namespace content::credits {

// Ends the banner's version line: at most 21 characters, so that the line
// ends before the right arrowhead in column 58 (23 in the launcher).
inline constexpr std::string_view bannerCredit = "Grillitiimi/GK-proj";
// TRANSLATORS: the authors and the publisher with the year, after "Tehnyt     : ".
inline constexpr std::string_view madeByCredit = MSG("Grillitiimi ja Grillikoju-projekti 2026");
inline constexpr std::string_view publishedByCredit = "Grillikoju-projekti 2026";
inline constexpr std::string_view rightsCredit = "Grillitiimi";
inline constexpr std::string_view feedbackAddress = "palaute@example.org";
// TRANSLATORS: the publisher's name in the Finnish genitive ("of Grillikoju-projekti"), which
// stands for %s in "saat jatkossakin %s pelejä...": its form in that sentence.
inline constexpr std::string_view publisherGenitive = MSG("Grillikoju-projektin");
inline constexpr std::string_view homePageAddress = "grillikoju.example.org";
// The game's farewell ends with a blank, the launcher's with a full stop.
inline constexpr std::string_view gameFarewellSignature = "Grillitiimi ";
inline constexpr std::string_view launcherFarewellSignature = "Grillitiimi.";

// The win screen's and the printed report's credit lines. (The settings
// that hold Finnish words are marked for translation; names stay.)
inline constexpr std::string_view publisherName = "Grillikoju-projekti";
inline constexpr std::string_view authorName = "Grillitiimi";
inline constexpr std::string_view creditYear = "2026";

// The launcher's instruction screen.
inline constexpr std::string_view instructionCredit = "Grillitiimi";

static_assert(bannerCredit.size() <= 21, "the version line must end before column 58");

}  // namespace content::credits
