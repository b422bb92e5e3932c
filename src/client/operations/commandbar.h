// The operations screen's layout: the control panel along the bottom edge
// with its display row, status lines and grid of up to sixteen commands, the
// tactical map rectangle and projection that every map drawing and click of
// the frame uses, the prompt panels above the control panel, the movement
// close-up and the shared size tests. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct INTERFACETHEMEPROFILE;

// The measured campaign mission panel; all 0 when not measured.
struct OPERATIONSMISSIONMEASURE {
  int64_t PHONE;
  int64_t RANKBESIDETITLE;
  int64_t OBJECTIVEWIDTH;
  int64_t OBJECTIVETOP;
  int64_t OBJECTIVEOFFSET[4];
  int64_t ACTIONSTOP;
  int64_t PANELHEIGHT;
};

// The movement close-up of the frame; present only while SCALE > 0.
struct OPERATIONSMOVEMENTCLOSEUPRECORD {
  int64_t X, Y, WIDTH, HEIGHT;
  int64_t PLOTTOP;
  int64_t CENTREX, CENTREY;
  double SCALE;
};

// The tag button's caption: "ID Tag: Number" and the like, on a phone
// "ID: Number" ("ID: Num" in a campaign, whose row is fuller).
std::string CLIENTOPERATIONSTAGBUTTONCAPTION(int64_t tagmode, bool phone, bool campaign);
// The widget id of command slot 0..15 in the order visible commands fill the
// grid; "" for any other slot.
std::string CLIENTOPERATIONSCOMMANDNAME(int64_t slot);
// Lays out the control panel and fixes the map rectangle and projection for
// the frame. The command count and caption width are remembered by the
// caller; while the layout hold is on they only grow, so the panel and the
// map do not jump while a sub-mode or a dialog hides commands. Does nothing
// on a canvas narrower than 1 or lower than 2.
void CLIENTARRANGEOPERATIONSCOMMANDBAR(int64_t& commandcount, bool layouthold, int64_t& captionwidth,
                                       int64_t missionpanelheight, int64_t phonewidth, int64_t tagmode,
                                       int64_t landscapewidth, bool maponly);

// Controls stack under a tall map: W < 1280 and W < H.
[[nodiscard]] bool CLIENTOPSSTACKED(int64_t width, int64_t height);
// W < 1280 or H < 720.
[[nodiscard]] bool CLIENTOPSCOMPACT(int64_t width, int64_t height);
int64_t CLIENTOPSMISSIONWIDTH(int64_t width, int64_t height);
// Measures the campaign mission panel for a W x H canvas into the record:
// its text width, objective rows, action buttons and height. Does nothing
// unless the phone width is positive or the canvas is compact.
void CLIENTMEASUREOPSMISSION(int64_t width, int64_t height, OPERATIONSMISSIONMEASURE& layout,
                             int64_t phonewidth, int64_t landscapewidth);
// The movement, confirmation and feedback panels above the map's bottom.
void CLIENTPLACEOPERATIONSPROMPTS(int64_t mapwidth, int64_t mapbottom, bool stacked, bool phone);
// The phone's movement prompt over the first command row; nothing when the
// width is 16 or less.
void CLIENTPLACEPHONEMOVEMENTPROMPT(int64_t x, int64_t y, int64_t width, int64_t height);
// A magnified inset of the acting ship's movement rings, placed only when
// they are too small on the map and the map has room for it. On the map's
// right the inset keeps clear of the top `rightclear` pixels of the corner
// (the "Fit map" button's, 0 while it is hidden): on a map at least 432 wide
// it stands just left of the button, on a narrower one that much lower, and
// shorter when the map is too low for its full height.
void CLIENTPLACEMOVEMENTCLOSEUP(OPERATIONSMOVEMENTCLOSEUPRECORD& closeup, double shipworldx, int64_t impulserange,
                                int64_t actionrange, int64_t rightclear);
[[nodiscard]] bool CLIENTMOVEMENTCLOSEUPCONTAINS(const OPERATIONSMOVEMENTCLOSEUPRECORD& closeup, int64_t x, int64_t y);
// The inset in the profile's map colours with its title line, the rings at
// the inset's own scale about the ship's place and the ship's dot; nothing
// while the close-up is absent.
void CLIENTDRAWMOVEMENTCLOSEUP(const OPERATIONSMOVEMENTCLOSEUPRECORD& closeup, int64_t impulserange,
                               int64_t actionrange, const INTERFACETHEMEPROFILE& profile);
// The longest leading part of the text, shortened one byte at a time (never
// inside a UTF-8 character), no wider than the width; "" when nothing fits.
std::string CLIENTOPSTEXTPREFIX(std::string_view text, int64_t maximumwidth);

// The heading and instruction lines as the heading draws them; an empty
// heading with no lines when "..." alone does not fit.
struct OPERATIONSHEADINGLINES {
  std::string HEADING;
  int64_t HEADINGX, HEADINGY;
  std::string LINE1, LINE2;  // the instruction, on one line or (phone) two
  int64_t LINE1Y, LINE2Y;
  bool DRAWN;
};
OPERATIONSHEADINGLINES CLIENTFITOPERATIONSHEADING(std::string_view heading, std::string_view instruction,
                                                  int64_t width, bool phone);
// Draws the operations heading and instruction line at the top of the map.
void CLIENTDRAWOPERATIONSHEADING(std::string_view heading, std::string_view instruction, int64_t width, bool phone,
                                 uint32_t headingcolour, uint32_t instructioncolour);
