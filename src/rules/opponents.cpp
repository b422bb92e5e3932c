// The campaign fleet setup marks the opponents it builds with these four
// template codes, written in lower case so that no map's upper-case class
// code can pass for one.
#include "rules/opponents.h"

#include <string_view>

namespace {

constexpr std::string_view CAMPAIGNOPPONENTCODES[] = {CAMPAIGNINTERCEPTORCODE, CAMPAIGNPICKETCODE, CAMPAIGNRAIDERCODE,
                                                      CAMPAIGNESCORTCODE};

}  // namespace

int64_t GAMESHIPISCAMPAIGNOPPONENT(const CLONESHIP& ship) {
  // Compared whole and case-sensitively, without trimming: " vdc-picket" or
  // "VDC-PICKET" is some other ship.
  const std::string_view code = ship.CLASSCODE.VIEW();
  for (std::string_view opponent : CAMPAIGNOPPONENTCODES)
    if (code == opponent) return VDTRUE;
  return VDFALSE;
}
