// The hook table and its filler: the table as it is made, every slot a
// procedure that does nothing. Kept apart from start-up, which holds the key
// that calls the slots, so that the screens link with the table they fill
// and without that key.
#include "client/clienthooks.h"

#include <cstddef>
#include <utility>

#include "client/clientstate.h"
#include "client/operations/dialogselect.h"

// The table is made whole, every slot named or a block's every slot given
// one procedure: a slot left out does not compile.
template <size_t... SCREEN, size_t... CREATE, size_t... REMOVE>
static CLIENTHOOKS madeWhole(std::index_sequence<SCREEN...>, std::index_sequence<CREATE...>,
                             std::index_sequence<REMOVE...>) {
  const CLIENTSCREENHOOKS screen{.SHOWWIDGETS = [](bool) {},
                                 .LAYOUT = [] {},
                                 .INPUT = [] {},
                                 .RESTS = [] { return false; },
                                 .QUITLOSS = [] { return CLIENTQUITLOSS{}; }};
  const CLIENTHOOKSLOT<void()> nothing = [] {};
  return CLIENTHOOKS{
      .SCREENS = {(static_cast<void>(SCREEN), screen)...},
      .CREATEWIDGETS = {(static_cast<void>(CREATE), nothing)...},
      .CREATETACTICALPROMPTS = [] { return true; },
      .HIDESCREENGROUPS = nothing,
      .ENTERMAINMENU = [] { CLIENT.CURRENTSCREEN = SCREENMAINMENU; },
      .UPDATEMAINCAMPAIGNSELECTION = nothing,
      .CURRENTOPERATIONSDIALOG = [](int64_t, int64_t, bool) -> OPERATIONSDIALOGKIND { return OPERATIONSDIALOGNONE; },
      .MATCHWATCH = nothing,
      .DEPARTUREDIALOG = nothing,
      .REMOVEWIDGETS = {(static_cast<void>(REMOVE), nothing)...},
      .OBSERVE = [](std::string_view) {},
  };
}

CLIENTHOOKS CLIENTHOOKSEMPTY() {
  return madeWhole(std::make_index_sequence<CLIENTSCREENCOUNT>{}, std::make_index_sequence<CLIENTCREATEGROUPS>{},
                   std::make_index_sequence<CLIENTREMOVEGROUPS>{});
}

CLIENTHOOKS CLIENTHOOK = CLIENTHOOKSEMPTY();
