/*
 * Supplies the wording, screen rows, stock field and rate for each purchase, so that one shared
 * routine can run all five screens. The rows sit in a constant table indexed by game phase and
 * then by supply. The purchase routine looks its row up on each visit, prints the texts, adds the
 * typed quantity to the field the row points at and divides that quantity by the rate to get the
 * cost.
 */
#include "game/purchase_items.h"

#include "game/trading_page.h"

using namespace cp437::literals;

namespace game {

namespace {

// The table rows keep views of these texts, not copies, so the texts have to stay constants that
// live as long as the table.
constexpr auto kHotDogHeading = "Osta nakkeja tehtaalta"_cp;
constexpr auto kHotDogBody1 = "Yksi nakki maksaa 1mk. Yksi kipale asiakkaita syö yhden nakin."_cp;
constexpr auto kHotDogBody2 =
    "Myydäksesi nakin sinulla täytyy olla tarjoilu lupa jokaista nakkia kohden."_cp;
constexpr auto kHotDogPrompt = "Kunka monta nakkia ostat ?"_cp;

constexpr auto kColaHeading = "Osta Ökä - colaa "_cp;
constexpr auto kColaBody = "Yksi Ökä - Cola vastaa yhtä asiakasta. Yksi Ökä - Cola maksaa 1mk."_cp;
constexpr auto kColaPrompt = "Kuinka monta Ökä - Colaa ostat"_cp;

constexpr auto kPacksHeading = "Tilaa maustepakkauksia"_cp;
constexpr auto kPacksBody1 = "Yksi asiakas vastaa yhtä pakkausta. Maustepakkaus maksaa viisi"_cp;
constexpr auto kPacksBody2A =
    "markkaa (5mk). Pakkaus sisältää mm. ketsuppia, sinappia, majoneesia...yms."_cp;
constexpr auto kPacksBody2B =
    "markkaa (1mk). Pakkaus sisältää mm. ketsuppia, sinappia, majoneesia...yms."_cp;
constexpr auto kPacksPrompt = "Kuinka monta pakkausta ostat"_cp;

constexpr auto kNapkinsHeading = "Ostat Ossin Grillikoju - seviettejä"_cp;
constexpr auto kNapkinsBody1 = "Yksi servietti vastaa yhtä asiakasta. Yksi servietti "_cp;
constexpr auto kNapkinsBody2 = "maksaa yhden markan (1mk)."_cp;
constexpr auto kNapkinsPrompt = "Kuinka monta serviettiä ostat"_cp;

constexpr auto kIceHeading = "Osta jäitä"_cp;
constexpr auto kIceBody1 = "Yksi jääpala vastaa yhtä asiakasta. Yksi jääpala maksaa"_cp;
constexpr auto kIceBody2 = "yhden markan (1mk)"_cp;
constexpr auto kIcePrompt = "Kuinka monta jääpalaa ostat"_cp;

constexpr PurchaseItem kHotDogs{kHotDogHeading,
                                hyphens(22),
                                {{{13, kHotDogBody1}, {14, kHotDogBody2}}},
                                2,
                                kHotDogPrompt,
                                16,
                                &GameState::hotDogs,
                                1};

constexpr PurchaseItem colas(std::size_t underline) {
  // With a single body line the second slot stays empty, and the count of 1 keeps it from being
  // printed. The prompt moves up to row 15 to match.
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
  // The rate counts packs per markka, not markkas per pack: at 0.2, 10 packs cost 10 / 0.2 = 50
  // mk, and at 1 they cost 10 mk. It is a divisor, so it must not be zero.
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

// The second body line is at row 15, leaving row 14 blank, so the prompt sits one row lower than
// on the other two-line pages.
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

// The supply's enumerator value is used directly as the column, unchecked, so reordering `Supply`
// means reordering both table rows. The reference points into the constant table and stays valid
// throughout the run.
const PurchaseItem& purchaseItem(Supply supply, GamePhase phase) {
  const std::size_t p = phase == GamePhase::CompetitorActive ? 0 : 1;
  return kItems[p][static_cast<std::size_t>(supply)];
}

}  // namespace game
