/*
 * Holds the wording, screen rows and pricing of the supply purchases as a constant table built at
 * compile time, one row per game phase and one column per supply. PurchaseScreen fetches an entry
 * through purchaseItem, prints its heading and body, reads a quantity at the prompt, then adds it
 * to the GameState field the entry points to and charges quantity / rate. Only the colas and
 * condiment packs are built by functions, because their entries differ between the phases.
 */
#include "game/purchase_items.h"

#include "game/trading_page.h"
#include "language/message.h"

namespace game {

namespace {

// TRANSLATORS: the purchase screens: a heading over its underline (which
// keeps its length), one or two lines of at most 80 characters, and a prompt,
// after which the game adds "? " and the number is typed.
constexpr auto kHotDogHeading = MSG("Osta nakkeja tehtaalta");
constexpr auto kHotDogBody1 = MSG("Yksi nakki maksaa 1mk. Yksi kipale asiakkaita syö yhden nakin.");
constexpr auto kHotDogBody2 =
    MSG("Myydäksesi nakin sinulla täytyy olla tarjoilu lupa jokaista nakkia kohden.");
// TRANSLATORS: the game's own spelling, "Kunka" for "Kuinka" (how).
constexpr auto kHotDogPrompt = MSG("Kunka monta nakkia ostat ?");

constexpr auto kColaHeading = MSG("Osta Ökä - colaa ");
constexpr auto kColaBody =
    MSG("Yksi Ökä - Cola vastaa yhtä asiakasta. Yksi Ökä - Cola maksaa 1mk.");
constexpr auto kColaPrompt = MSG("Kuinka monta Ökä - Colaa ostat");

constexpr auto kPacksHeading = MSG("Tilaa maustepakkauksia");
constexpr auto kPacksBody1 = MSG("Yksi asiakas vastaa yhtä pakkausta. Maustepakkaus maksaa viisi");
// The price in this text is display only; the amount charged comes from the rate paired with it in
// kItems, so change both together.
constexpr auto kPacksBody2A =
    MSG("markkaa (5mk). Pakkaus sisältää mm. ketsuppia, sinappia, majoneesia...yms.");
constexpr auto kPacksBody2B =
    MSG("markkaa (1mk). Pakkaus sisältää mm. ketsuppia, sinappia, majoneesia...yms.");
constexpr auto kPacksPrompt = MSG("Kuinka monta pakkausta ostat");

constexpr auto kNapkinsHeading = MSG("Ostat Ossin Grillikoju - seviettejä");
constexpr auto kNapkinsBody1 = MSG("Yksi servietti vastaa yhtä asiakasta. Yksi servietti ");
constexpr auto kNapkinsBody2 = MSG("maksaa yhden markan (1mk).");
constexpr auto kNapkinsPrompt = MSG("Kuinka monta serviettiä ostat");

constexpr auto kIceHeading = MSG("Osta jäitä");
constexpr auto kIceBody1 = MSG("Yksi jääpala vastaa yhtä asiakasta. Yksi jääpala maksaa");
constexpr auto kIceBody2 = MSG("yhden markan (1mk)");
constexpr auto kIcePrompt = MSG("Kuinka monta jääpalaa ostat");

// The prompt stands two rows below the last body line, here 14 and 16; the other entries keep the
// same gap.
constexpr PurchaseItem kHotDogs{kHotDogHeading,
                                hyphens(22),
                                {{{13, kHotDogBody1}, {14, kHotDogBody2}}},
                                2,
                                kHotDogPrompt,
                                16,
                                &GameState::hotDogs,
                                1};

// Only the underline length varies by phase. The second body slot stays empty, and a bodyLines of
// 1 keeps the screen from printing it.
constexpr PurchaseItem colas(std::size_t underline) {
  return {kColaHeading,
          hyphens(underline),
          {{{13, kColaBody}, {}}},
          1,
          kColaPrompt,
          15,
          &GameState::colas,
          1};
}

// The second body line and the rate go together: 5 mk a pack, later 1 mk.
constexpr PurchaseItem condimentPacks(std::string_view priceLine, float rate) {
  // The rate divides, so it must not be zero: 10 packs at 0.2 cost 50 mk, at 1 they cost 10 mk.
  return {kPacksHeading,
          hyphens(23),
          {{{13, kPacksBody1}, {14, priceLine}}},
          2,
          kPacksPrompt,
          16,
          &GameState::condimentPacks,
          rate};
}

constexpr PurchaseItem kNapkins{kNapkinsHeading,
                                hyphens(35),
                                {{{13, kNapkinsBody1}, {14, kNapkinsBody2}}},
                                2,
                                kNapkinsPrompt,
                                16,
                                &GameState::napkins,
                                1};

// The body skips row 14, which moves the prompt down to row 17.
constexpr PurchaseItem kIceCubes{kIceHeading,
                                 hyphens(10),
                                 {{{13, kIceBody1}, {15, kIceBody2}}},
                                 2,
                                 kIcePrompt,
                                 17,
                                 &GameState::iceCubes,
                                 1};

// By phase, then in the order of `Supply` (menu keys 2 to 6).
constexpr PurchaseItem kItems[2][5] = {
    // CompetitorActive
    {kHotDogs, colas(16), condimentPacks(kPacksBody2A, 0.2f), kNapkins, kIceCubes},
    // CompetitorDestroyed
    {kHotDogs, colas(10), condimentPacks(kPacksBody2B, 1), kNapkins, kIceCubes},
};

}  // namespace

const PurchaseItem& purchaseItem(Supply supply, GamePhase phase) {
  const std::size_t p = phase == GamePhase::CompetitorActive ? 0 : 1;
  // The enum value is the column index, unchecked, so reordering Supply without kItems would sell
  // the wrong item. The reference stays valid for the whole run, as the table is static.
  return kItems[p][static_cast<std::size_t>(supply)];
}

}  // namespace game
