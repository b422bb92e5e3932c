// The map inspection screen: the full map of the scenario or authored map
// selected on the custom game screen, with a footer that names it and leads
// back. Any key (once a frame without a key has armed the view) or the
// return button goes back to the custom game screen, whose input opened it.
// Main thread only.
#pragma once

// Start-up's inspection group: the footer's seven widgets in paint order.
void MAPINSPECTIONCREATEWIDGETS();
// The frame prelude's show and hide of the footer for the inspected variant.
void MAPINSPECTIONSHOWWIDGETS(bool current);
void MAPINSPECTIONPRESENT();
void MAPINSPECTIONINPUT();
// Installs the three blocks and the creation group into the client's hooks.
void MAPINSPECTIONINSTALL();
