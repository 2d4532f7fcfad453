/*
 * Builds the scripted plays that the language tests run once per language, and hands them out as
 * two tables of named functions. A play makes a scripted platform at a chosen clock, queues its
 * keys and lines, and only then runs a screen or a whole program against it, since the run takes
 * its input from that queue. The result carries the platform with its recorded frames, the outcome
 * of the run and one screen picked as the golden one. Plays share no game state: a call makes its
 * own platform and state, so a second call repeats the first under another language.
 */
#include "tests/screens/golden_plays.h"

#include <filesystem>
#include <string>
#include <vector>

#include "content/banner.h"
#include "game/screens.h"
#include "launcher/launcher.h"
#include "tests/support/screen_test.h"

#ifndef GRILLI_GAME_DIR
#error "GRILLI_GAME_DIR must name the game directory"
#endif

namespace grilli::test {
namespace {

using game::Supply;

// Clocks are in seconds since midnight, so this is 43200. Plays that need a certain draw add an
// offset to it, because the game reseeds from the clock.
constexpr double kNoon = 12 * 3600.0;

Played start(double clock = kNoon) {
  Played p;
  p.platform = std::make_unique<ScriptedPlatform>(clock);
  // The language tests compare a play frame by frame, and the arrest play picks its golden screen
  // out of these frames.
  p.platform->recordFrames = true;
  return p;
}

// Runs `body` and keeps the last screen as the snapshot's.
Played played(Played p, const std::function<void(Console&)>& body,
              const console::ProgramInfo& info = {"TEST"}) {
  p.run = runScripted(*p.platform, body, info);
  // Read only after the run has ended, so this is whatever the program left showing. A play that
  // wants an earlier screen must overwrite it afterwards.
  p.golden = p.platform->screen();
  return p;
}

// A trading screen with `lines` typed at it, as tests/screens/trading_visit.h visits it.
template <typename Screen>
Played visit(GameState state, Screen screen, const std::vector<std::string>& lines) {
  Played p = start();
  // The lines are queued before the screen runs; with an empty list the screen is left at its open
  // question.
  for (const std::string& l : lines) p.platform->line(l);
  // The lambda owns a copy of the state and is mutable because the screen takes the state by
  // reference and changes it.
  return played(std::move(p), [state, screen](Console& con) mutable { screen(con, state); });
}

// Copies the screen inside the body, right after the banner is drawn, where `played` would take
// the platform's screen once the run is over.
Played bannerOf(content::BannerVariant variant) {
  Played p = start();
  console::Screen shown;
  p.run = runScripted(*p.platform, [&](Console& con) {
    content::TitleBanner(con, variant);
    shown = con.screen();
  });
  p.golden = shown;
  return p;
}

// The first screen of each build, at a clock whose draws give a mood and a weather.
Played firstStatus(const game::GameBuild& build) {
  // No key is queued, so the run gets no further than the first screen that waits for one. The
  // build is captured by reference, which holds because the run ends before this function returns.
  return played(start(28813.0), [&build](Console& con) { game::runGame(con, build); },
                {build.moduleName});
}

Played purchase(Supply supply, GamePhase phase) {
  return visit(
      keskiState(phase),
      [supply](Console& con, GameState& s) { return game::PurchaseScreen(con, s, supply); }, {"3"});
}

// 600 mk in hand and 100 owed to the bank, of which `lastLoan` was the last loan.
GameState inDebt(GamePhase phase = kActive, float lastLoan = 100) {
  GameState state = keskiState(phase);
  state.cash = 600;
  // A debt is a negative balance. The last loan is kept separately and may be smaller: the play
  // after the competitor's fall owes 100 with a last loan of 50.
  state.bank = -100;
  state.lastLoan = lastLoan;
  return state;
}

// The stock mixes a negative, a zero, a fraction and a seven-digit figure, so one report shows how
// each kind of number is printed and aligned.
GameState wonState(GamePhase phase) {
  GameState state = keskiState(phase);
  state.cash = 1734.5f;
  state.bank = -200;
  state.hotDogs = -13;
  state.colas = 4;
  state.condimentPacks = 0;
  state.napkins = 2.5f;
  state.iceCubes = 1234567;
  return state;
}

Played win(GamePhase phase, const std::function<void(ScriptedPlatform&)>& keys = {},
           const console::ProgramInfo& info = {"TEST"}) {
  Played p = start();
  p.platform->idleLimit = 5;
  // An empty std::function throws when called, hence the test. The keys are added after the idle
  // limit is set, so a play may change that too.
  if (keys) keys(*p.platform);
  return played(
      std::move(p),
      [phase](Console& con) {
        GameState state = wonState(phase);
        game::WinScreen(con, state);
      },
      info);
}

// The picture of the arrest is read from the game's directory.
struct InGameDirectory {
  // Initialised before the constructor's body runs, so it holds the old directory and not the
  // game's.
  std::filesystem::path previous = std::filesystem::current_path();
  InGameDirectory() { std::filesystem::current_path(GRILLI_GAME_DIR); }
  ~InGameDirectory() { std::filesystem::current_path(previous); }
  // A copy would put the old directory back when it is destroyed, while the original still needs
  // the game's.
  InGameDirectory(const InGameDirectory&) = delete;
  InGameDirectory& operator=(const InGameDirectory&) = delete;
};

// The names are also the snapshot file names, in Finnish and under en/, and the printer test looks
// up "printer_notice" by name; rename them together. The lambdas capture nothing, as they must to
// convert to plain function pointers.
const GoldenPlay kGoldenPlays[] = {
    {"banner_game", [] { return bannerOf(content::BannerVariant::Game); }},
    {"banner_launcher", [] { return bannerOf(content::BannerVariant::Launcher); }},
    {"credits_game",
     [] {
       return played(start(), [](Console& con) {
         // Text and a colour are left behind on purpose, so that the credits start from a used
         // screen.
         con.printText("left over");
         con.setColor(7);
         content::ClosingCredits(con, content::BannerVariant::Game);
       });
     }},
    {"launcher_instructions", [] { return played(start(), launcher::runLauncher, {"LAUNCHER"}); }},
    {"launcher_menu",
     [] {
       Played p = start();
       p.platform->key("x");
       return played(std::move(p), launcher::runLauncher, {"LAUNCHER"});
     }},
    {"status_first_helppo", [] { return firstStatus(game::kHelppo); }},
    {"status_first_keski", [] { return firstStatus(game::kKeski); }},
    {"status_first_vaikea", [] { return firstStatus(game::kVaikea); }},
    {"status_competitor_destroyed",
     [] {
       Played p = start(28825.0);
       p.platform->key("9", 1.0);
       return played(std::move(p), [](Console& con) {
         GameState state = game::startingState(game::kHelppo);
         state.phase = GamePhase::CompetitorDestroyed;
         state.competitorMood = "KIVASTI";
         state.weather = "MYRSKYINEN";
         state.cash = 321.5f;
         state.bank = -200;
         state.hotDogPrice = 8.5f;
         state.hotDogs = -13;
         game::StatusScreen(con, state, true);
       });
     }},
    {"status_large_figures",
     [] {
       Played p = start();
       p.platform->idleLimit = 1;
       return played(std::move(p), [](Console& con) {
         GameState state = game::startingState(game::kVaikea);
         // The screen holds CP437 bytes, where Ä is one byte; in UTF-8 it is two and would shift
         // the columns. The plain ASCII texts are the same in both.
         state.competitorMood = cp437::fromUtf8("IHAN KÄDELLEEN");
         state.weather = "USKOMATON...";
         state.cash = -1.234568e7f;
         state.bank = -200;
         state.hotDogPrice = 0.1f;
         state.hotDogs = 12345678;
         state.iceCubes = -9999999;
         state.condimentPacks = 1.5e-7f;
         // Close to the lowest value a float can hold, the far end of the range these figures
         // cover.
         state.napkins = -3.4e38f;
         state.colas = 10000000;
         game::StatusScreen(con, state, false);
       });
     }},
    {"price_screen", [] { return visit(keskiState(), game::PriceScreen, {"2.5"}); }},
    {"purchase_hot_dogs", [] { return purchase(Supply::HotDogs, kActive); }},
    {"purchase_colas", [] { return purchase(Supply::Colas, kActive); }},
    {"purchase_colas_competitor_destroyed", [] { return purchase(Supply::Colas, kDestroyed); }},
    {"purchase_condiment_packs", [] { return purchase(Supply::CondimentPacks, kActive); }},
    {"purchase_condiment_packs_competitor_destroyed",
     [] { return purchase(Supply::CondimentPacks, kDestroyed); }},
    {"purchase_napkins", [] { return purchase(Supply::Napkins, kActive); }},
    {"purchase_ice_cubes", [] { return purchase(Supply::IceCubes, kActive); }},
    {"bank_question", [] { return visit(keskiState(), game::BankScreen, {}); }},
    {"bank_loan",
     [] {
       return visit(inDebt(), game::BankScreen, {"e", "150"});
     }},
    {"bank_competitor_destroyed",
     [] { return visit(inDebt(kDestroyed, 50), game::BankScreen, {"150"}); }},
    {"day_report",
     [] {
       Played p = start();
       p.platform->key(" ", 1.0);
       p.platform->idleLimit = 1;
       return played(std::move(p), [](Console& con) {
         GameState state = keskiState();
         state.hotDogPrice = 6;
         state.weather = "AURINKOINEN";
         state.competitorMood = "AIKA HUONOSTI";
         state.hotDogs = 20;
         state.napkins = 17;  // exactly used up: asks for more
         game::DaySimulation(con, state);
       });
     }},
    {"sabotage_offer",
     [] {
       return played(start(), [](Console& con) {
         GameState state = keskiState();
         game::SabotageScreen(con, state);
       });
     }},
    // Not noticed: the success is the last screen.
    {"sabotage_success",
     [] {
       // The typed "k" is the same here and in the arrest; the clock feeds the reseed and so the
       // draw. Moving the clock, or drawing once more before the offer, can turn one ending into
       // another.
       Played p = start(kNoon);
       p.platform->line("k");
       return played(std::move(p), [](Console& con) {
         GameState state = game::startingState(game::kVaikea);
         state.cash = 50;
         con.reseed(con.clock());  // as the menu does
         game::SabotageScreen(con, state);
         game::SabotageSuccess(con, state);
       });
     }},
    // Noticed: the arrest as it stands before the credits clear it.
    {"sabotage_arrest",
     [] {
       // Must outlive the run below, since the picture is read while it plays; the old directory
       // comes back when the play returns.
       const InGameDirectory inGameDirectory;
       Played p = start(kNoon + 1);
       p.platform->line("k");
       // `keyAt` takes a time on the platform's clock, here 3.10 and then 12.10 seconds, while the
       // delay given to `key` counts from the event before it.
       p.platform->keyAt(0.10 + 3, "x");
       p.platform->keyAt(0.10 + 7 + 5, "y");
       p = played(std::move(p), [](Console& con) {
         GameState state = game::startingState(game::kHelppo);
         con.reseed(con.clock());
         game::runScreens(con, state, {ScreenId::Sabotage});
       });
       const auto& frames = p.platform->frames;
       // The last frame is the credits, so the arrest is the one before: with five frames, index
       // 3. With fewer than two the unsigned subtraction would wrap round, so the last screen
       // stays.
       if (frames.size() >= 2) p.golden = frames[frames.size() - 2];
       return p;
     }},
    {"sabotage_no_matches",
     [] {
       Played p = start();
       p.platform->keyAt(4.0, "9");
       return played(std::move(p), [](Console& con) {
         GameState state = keskiState(kDestroyed);
         state.cash = 1234;
         state.weather = "SATEINEN";
         game::NoMatchesScreen(con, state);
       });
     }},
    {"win_screen", [] { return win(kActive); }},
    {"win_screen_competitor_destroyed", [] { return win(kDestroyed); }},
    {"thanks_screen",
     [] { return win(kDestroyed, [](ScriptedPlatform& p) { p.line("", 0.5); }, {"KESKI"}); }},
    // The report is printed after the notice and a key.
    {"printer_notice",
     [] {
       return win(kActive, [](ScriptedPlatform& p) {
         p.line("1", 0.5);
         // The length is given because the key starts with a zero byte, at which a plain C string
         // would end.
         p.key(std::string("\0\x3b", 2), 4.0);
       });
     }},
};

// The status screen's menu keys, each with what it takes, while the
// competitor stands: a refused price and a line that is no number, every
// supply, the bank's three answers, a refused answer and a declined
// sabotage, and a day.
Played everyKeyWhileTheCompetitorStands() {
  Played p = start(28813.0);
  // The reference stays good after `p` is moved, because the move hands over the pointer and
  // leaves the platform where it is.
  ScriptedPlatform& s = *p.platform;
  // Three lines for one price question: 10 is refused, "kuusi" is no number and 7 is taken. Input
  // is consumed in order, so a line added or dropped here shifts every answer after it.
  s.key("1", 0.5).line("10").line("kuusi").line("7");
  for (const char* supplyKey : {"2", "3", "4", "5", "6"}) s.key(supplyKey, 0.5).line("1");
  s.key("8", 0.5).line("k").line("100");
  s.key("8", 0.5).line("e").line("50");
  s.key("8", 0.5).line("a,b").line("x");
  s.key("7", 0.5).line("e");
  s.key("9", 0.5).key(" ", 1.0);
  s.key(esc(), 0.5);
  return played(std::move(p), [](Console& con) { game::runGame(con, game::kKeski); }, {"KESKI"});
}

// Into the competitor's fall and through every key of the phase after it,
// as competitor_destroyed_play_test.cpp plays it.
Played everyKeyAfterTheCompetitorsFall() {
  Played p = start(kNoon + 3.5);
  ScriptedPlatform& s = *p.platform;
  s.key("7", 0.5).line("k");
  // Fifteen seconds instead of the usual half, so that the key does not arrive during what follows
  // the sabotage.
  s.key("1", 15).line("7");
  for (const char* supplyKey : {"2", "3", "4", "5", "6"}) s.key(supplyKey, 0.5).line("1");
  s.key("7", 0.5).key("7", 11).key("8", 0.5).line("100");
  s.key("8", 0.5).line("0");
  s.key("9", 0.5).key("x", 0.5);
  s.key(esc(), 0.5);
  return played(std::move(p), [](Console& con) { game::runGame(con, game::kKeski); }, {"KESKI"});
}

// A day that reaches the goal, then the win screen's answer `answer`.
Played toTheGoal(const std::string& answer) {
  Played p = start();
  ScriptedPlatform& s = *p.platform;
  s.idleLimit = 5;
  s.key("9", 0.5).key(" ", 1.0).line(answer, 0.5).key(" ", 1.0);
  return played(std::move(p), [](Console& con) {
    GameState state = keskiState();
    // Just short of the goal, so that the single day played here is enough to win. The weather and
    // the mood are set by hand, as the play enters at the status screen and not through `runGame`.
    state.cash = 1499;
    state.weather = "AURINKOINEN";
    state.competitorMood = "AIKA HUONOSTI";
    game::runScreens(con, state, game::toStatus());
  });
}

// Walks have no snapshot: the language tests compare their frames, exit status and started
// programs with the Finnish run.
const Walk kWalks[] = {
    {"launcher to the credits",
     [] {
       Played p = start();
       p.platform->key("x").key("q", 0.5).key(console::extendedKey('H'), 0.5).key(esc(), 0.5);
       return played(std::move(p), launcher::runLauncher, {"LAUNCHER"});
     }},
    {"launcher to a level",
     [] {
       Played p = start();
       p.platform->key("x").key("2", 0.5);
       return played(std::move(p), launcher::runLauncher, {"LAUNCHER"});
     }},
    {"every key while the competitor stands", everyKeyWhileTheCompetitorStands},
    {"every key after the competitor's fall", everyKeyAfterTheCompetitorsFall},
    {"a sabotage that ends the game at once",
     [] {
       // Another offset, another draw: the same "7" and "k" that bring the competitor down at noon
       // plus 3.5 seconds end the game here.
       Played p = start(kNoon + 11.0);
       p.platform->key("7", 0.5).line("k");
       return played(std::move(p), [](Console& con) { game::runGame(con, game::kKeski); });
     }},
    {"the goal and the printed report", [] { return toTheGoal("1"); }},
    {"the goal and the thanks", [] { return toTheGoal(""); }},
};

}  // namespace

// The tables have static storage, so the spans stay valid for the whole program.
std::span<const GoldenPlay> goldenPlays() { return kGoldenPlays; }
std::span<const Walk> walks() { return kWalks; }

}  // namespace grilli::test
