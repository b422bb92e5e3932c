// The tactical roster's texts (see roster.h).
#include "client/operations/roster.h"

#include <algorithm>

#include "client/presentation/shiplook.h"
#include "client/presentation/shiptheme.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

// The limit counts bytes, not characters: 42 bytes plus the three dots come to 45 again, so a cut
// text is never longer than an uncut one may be.
std::string CLIENTBOUNDROSTERTEXT(std::string_view text) {
  if (text.size() <= 45) return std::string(text);
  return CLIENTCUTTEXT(text, 42) + "...";
}

int64_t CLIENTROSTERFIRSTSHIP(int64_t shipcount, int64_t acting) {
  // Indices count from 0. With 20 ships and ship 15 acting, min(5, 9) starts the window at 5 and
  // puts the acting ship on the last of the eleven rows. The second term stops the window at the
  // end of the list: ship 19 gives min(9, 9), rows 9 to 19.
  if (shipcount >= 12 && acting > 10) return std::min(acting - 10, shipcount - 11);
  return 0;
}

void UPDATEOPERATIONSROSTERWIDGETS(const GAMESTATE& game, const INTERFACETHEMEPROFILE& profile) {
  const int64_t n = game.SHIPCOUNT;
  // An unusable count leaves the captions as they were, and no ship is read.
  if (n < 0 || n > 30 || n > GAMEMAXSHIPS) return;
  const int64_t p = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  const int64_t first = CLIENTROSTERFIRSTSHIP(n, p);
  // One past the last index shown, which is also that ship's number counted from 1: a window
  // starting at 5 of 20 reads "6-16".
  const int64_t last = std::min(first + 11, n);
  int64_t active = 0;
  for (int64_t i = 0; i < n; ++i)
    if (GAMEISSHIPACTIVE(game, i)) ++active;
  SETLABELCAPTION("ops_roster_summary",
                  std::to_string(active) + " ACTIVE / " + std::to_string(n) + " TOTAL   > CURRENT COMMAND");
  SETLABELCAPTION("ops_roster_footer", n < 12 ? std::string("Stable ship IDs remain fixed through the match.")
                                              : "Showing ships " + std::to_string(first + 1) + "-" +
                                                    std::to_string(last) + " of " + std::to_string(n) +
                                                    ". Active ship stays in view.");
  for (int64_t i = 0; i < 11; ++i) {
    const std::string nameid = "ops_roster_name_" + std::to_string(i);
    const std::string detailid = "ops_roster_detail_" + std::to_string(i);
    const int64_t j = first + i;
    // Rows beyond the last ship are blanked, or the text of an earlier, larger match would stay in
    // them.
    if (j >= n) {
      SETLABELCAPTION(nameid, "");
      SETLABELCAPTION(detailid, "");
      continue;
    }
    const CLONESHIP& ship = game.SHIPS[j];
    // The acting mark is tested first, so it wins over the "x" of an inactive ship.
    const char* marker = j == p ? ">" : GAMEISSHIPACTIVE(game, j) ? " " : "x";
    SETLABELCAPTION(nameid, CLIENTBOUNDROSTERTEXT(std::string(marker) + " #" + std::to_string(j + 1) + "  " +
                                                  ship.NAME.STR()));
    // The object index is checked against both the match's count and the array's size before it
    // picks a team.
    const int64_t object = ship.WORLDOBJECT;
    const std::string team = object >= 0 && object < game.OBJECTCOUNT && object < GAMEMAXOBJECTS
                                 ? "TEAM " + std::to_string(static_cast<int64_t>(game.TEAM[object]) + 1)
                                 : std::string("TEAM ?");
    const std::string code = ship.CLASSCODE.STR();
    SETLABELCAPTION(detailid, CLIENTBOUNDROSTERTEXT(team + " | " + (ship.ROBOT ? "CPU" : "HUMAN") + " | " +
                                                    (ship.STARBASE ? "BASE" : "SHIP") + " | " +
                                                    (code.empty() ? std::string("NO TEMPLATE") : code)));
    // Each ship wears its faction's look with own content; the earlier
    // game's content keeps the screen's. An inactive ship is muted in the
    // screen's own colour.
    INTERFACETHEMEPROFILE shipprofile = profile;
    // A failed build falls back to the screen's profile, dropping whatever it left in the copy.
    if (!CLIENTUSESORIGINALDATA() && !INTERFACETHEMEBUILDPROFILE(CLIENTSHIPLOOKFACTION(game, j), shipprofile))
      shipprofile = profile;
    const bool inplay = GAMEISSHIPACTIVE(game, j);
    SETLABELCOLOR(nameid, j == p    ? CLIENTTHEMEACCENT(shipprofile)
                          : inplay ? shipprofile.HEADINGTEXT
                                   : profile.SECONDARYTEXT);
    SETLABELCOLOR(detailid, inplay ? shipprofile.SECONDARYTEXT : profile.SECONDARYTEXT);
  }
}
