/*
 * Derives the wording, the titles and the sound choice from one comparison, so captions, headings
 * and sound style follow the same selection. The operations heading is built on the program title;
 * the two sound procedures pass the result on to the sound effects and to the match.
 */
#include "client/presentation/vocabulary.h"

#include "client/presentation/soundeffects.h"
#include "client/presentation/presentationstate.h"
#include "rules/rules.h"
#include "campaign/contentlibrary.h"

bool CLIENTUSESORIGINALDATA() { return PRESENTATION.CONTENTSELECTION == CONTENTLIBRARYEARLIER; }

std::string CLIENTPRESENTATIONTERM(std::string_view own, std::string_view earlier) {
  return std::string(CLIENTUSESORIGINALDATA() ? earlier : own);
}

std::string CLIENTPRESENTATIONTITLE() { return CLIENTUSESORIGINALDATA() ? "Morvek" : "Vardane Command"; }

std::string CLIENTOPERATIONSTITLE(std::string_view matchtitle) {
  const size_t first = matchtitle.find_first_not_of(' ');
  std::string heading = CLIENTPRESENTATIONTITLE();
  // An empty or all-blank match title adds neither text nor a second separator: the heading is
  // then "Vardane Command - Operations".
  if (first != std::string_view::npos) {
    const size_t last = matchtitle.find_last_not_of(' ');
    heading += " - ";
    // Both ends are indices, hence the + 1: "  Ab " has first 2 and last 3, so two characters are
    // taken.
    heading += matchtitle.substr(first, last - first + 1);
  }
  heading += " - Operations";
  return heading;
}

void CLIENTREFRESHSOUNDPRESENTATION() {
  (void)SOUNDEFFECTSSETPRESENTATIONSTYLE(CLIENTUSESORIGINALDATA() ? SOUNDSTYLESPEAKER
                                                                   : SOUNDSTYLESYNTHESIZER);  // both are accepted
}

void CLIENTAPPLYORIGINALSOUNDPREFERENCE(GAMESTATE& game) {
  if (game.RULESMODE == RULESMODE_OWN) return;
  // Refused only under this game's own rules, which the line above leaves out.
  (void)GAMESETORIGINALSOUNDENABLED(game, SOUNDEFFECTSISENABLED() ? VDTRUE : VDFALSE);
}
