// The lobby's LAN scan for hosts (lobbyshared.h).
#include <string>

#include "client/clientstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobbyshared.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "multiplayer/discovery.h"

namespace lobbyscreen {

// A press starts a scan over the range in the host box, and later frames check it until it
// completes. The lobby's input pass runs that check before the button, so a finished scan is
// reported and stopped before a new press is read.
void scanCompletion() {
  if (!SCREENSTATE.MULTIPLAYERDISCOVERY.running || !MULTIPLAYERDISCOVERYSCANCOMPLETE(SCREENSTATE.MULTIPLAYERDISCOVERY))
    return;
  const int64_t count = MULTIPLAYERDISCOVERYSCANRESULTCOUNT(SCREENSTATE.MULTIPLAYERDISCOVERY);
  MULTIPLAYERDISCOVERYRESULT result;
  // With three hosts found the status says 3, but only result 0 fills the boxes; a result that
  // cannot be read is reported as none found.
  if (count >= 1 && MULTIPLAYERDISCOVERYSCANGETRESULT(SCREENSTATE.MULTIPLAYERDISCOVERY, 0, result)) {
    SETTEXTBOXTEXT("multiplayer_host", result.address);
    SETTEXTBOXTEXT("multiplayer_map", result.advertisement.mapName);
    CLIENT.LOBBYSTATUSTEXT = "Found " + std::to_string(count) + " host(s). Selected " + result.address + ".";
  } else {
    CLIENT.LOBBYSTATUSTEXT = FOUNDNONE;
  }
  MULTIPLAYERDISCOVERYSCANSTOP(SCREENSTATE.MULTIPLAYERDISCOVERY);
  setStatus(CLIENT.LOBBYSTATUSTEXT);
}

void scanButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_scan_button")) return;
  // After a scan that found a host, this box holds that host's address unless edited since.
  const std::string range = GETTEXTBOXTEXT("multiplayer_host");
  if (MULTIPLAYERDISCOVERYSCANSTART(SCREENSTATE.MULTIPLAYERDISCOVERY, range, readPort()))
    setStatus("Scanning " + range + " with sixteen bounded TCP probes.");
  else
    setStatus(SCANREFUSED);
}

}  // namespace lobbyscreen
