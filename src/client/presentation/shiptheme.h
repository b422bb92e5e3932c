// The ship theme: the look of the faction whose ship is allocating energy or
// acting, given to the energy allocation screen and to the ship-related
// panels and dialogs of the operations screen as their own widget theme, with
// the colours of their titles, headings and value lines and the faction's
// name on the operations ship heading. The widget lists are fixed and applied
// whichever screen is current, so a dialog already wears the right colours
// when it opens. Ids that name no widget are skipped one by one. Main thread.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ships/interfacetheme.h"

// Gives the widget its own copy of the profile's theme record; an id that
// names no widget is ignored.
void CLIENTSETWIDGETTHEME(std::string_view id, const INTERFACETHEMEPROFILE& profile);
// The energy allocation screen with its self-destruct confirmation.
void CLIENTAPPLYENERGYSHIPTHEME(const INTERFACETHEMEPROFILE& profile);
// The operations control panel, halt dialog, prompts, command buttons,
// transporter team and damage control dialogs, turn buttons, scenario exit
// prompt and campaign actions; last the ship heading's caption.
void CLIENTAPPLYOPERATIONSSHIPTHEME(const INTERFACETHEMEPROFILE& profile);

// The widgets each application gives the theme, in the order it gives it.
const std::vector<std::string>& CLIENTENERGYSHIPTHEMEIDS();
const std::vector<std::string>& CLIENTOPERATIONSSHIPTHEMEIDS();

// The profile's bright accent (the ship name lines).
inline uint32_t CLIENTTHEMEACCENT(const INTERFACETHEMEPROFILE& profile) { return profile.THEME.EMPHASIS; }
