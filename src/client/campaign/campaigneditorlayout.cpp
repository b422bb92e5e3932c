// The campaign editor's widgets and layout: the widgets made and removed,
// which of them show for the draft and the canvas, and where each goes
// (see campaigneditor.h).
#include "client/campaign/campaigneditor.h"

#include <algorithm>

#include "campaign/playeredition.h"
#include "client/campaign/campaigneditorinternal.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "platform/display.h"

using namespace campaigneditor;

namespace {

constexpr uint32_t TITLECOLOUR = 0xFF91D7FF, STATUSCOLOUR = 0xFFFFD788, TEXTCOLOUR = 0xFFCEDFEF;
// Both are only the limits the boxes are created with. CAMPAIGNEDITORREADDRAFT gives each shown
// slot the limit of its own record field, so 2048 lasts no longer than the first draft read into
// that slot.
constexpr int32_t SCRIPTINPUTLIMIT = static_cast<int32_t>(CAMPAIGNEDITSCRIPTLIMIT), FIELDINPUTLIMIT = 2048;
constexpr int64_t LISTROWHEIGHT = 34;

constexpr std::string_view RULEHELP =
    "rule | trigger | policy | action | argument A | argument B | text | condition | argument | value";
constexpr std::string_view BROWSECAPTION = "Browse campaigns", RETURNCAPTION = "Return to draft";

// Indexed by button role, so the order must follow the CAMPAIGNEDITOR...BUTTON numbers and not the
// order on screen, which ACTIONORDER gives. Two of them are only starting texts: reading a draft
// resets the view button's caption, and the narrow layout sets the browse button's each time.
const char* const BUTTONCAPTIONS[CAMPAIGNEDITORBUTTONCOUNT] = {
    "Open selection",    "Save player edit",   "Mission rules", "Load rule template",      "Use bundled values",
    "Discard draft",     "Back",               "Export skirmish", "Save standalone mission", "Browse campaigns",
};

// The action buttons in their order on screen.
const int64_t ACTIONORDER[] = {1, 8, 7, 2, 3, 4, 5, 6};

// Takes the state's pointer by reference, so the widget is stored there before it is registered
// and the layout can reach it later without a lookup by id.
void add(WIDGET_STRUCT_*& slot, WIDGET_STRUCT_* w) {
  slot = w;
  CLIENTADDWIDGET(w);
}

WIDGET_STRUCT_* label(std::string_view id, std::string_view text, int64_t x, int64_t y, uint32_t colour) {
  return LABEL_CREATE(id, text, x, y, colour, 0);
}

// A list registered before its row height is set: a list that joins the
// keyboard navigation takes the navigation's row height on registration.
void list(WIDGET_STRUCT_*& slot, std::string_view id, int64_t x, int64_t y, int64_t w, int64_t h) {
  add(slot, LISTBOX_CREATE(id, x, y, w, h));
  if (slot) LISTBOX_SETROWHEIGHT(slot, LISTROWHEIGHT);
}

// The position is left at 0, 0 because CAMPAIGNEDITORLAYOUT places the box before it matters; only
// the scroll bar rule is the same for each box made here.
void textBox(WIDGET_STRUCT_*& slot, std::string_view id, int64_t w, int64_t h, bool wrap, int32_t limit) {
  add(slot, TEXTBOX_CREATE(id, "", 0, 0, w, h, 1, wrap ? 1 : 0, TEXTBOXSCROLLBARNEEDED));
  if (slot) (void)TEXTBOX_SETINPUTLIMIT(slot, limit);  // the box made just above
}

}  // namespace

void CAMPAIGNEDITORCREATE() {
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, label("campaign_edit_title", "Campaign Editor", 25, 25, TITLECOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS, label("campaign_edit_status", "", 25, 635, STATUSCOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP, label("campaign_edit_rule_help", RULEHELP, 0, 0, TEXTCOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING,
      label("campaign_edit_factions_heading", "Campaigns", 0, 0, TEXTCOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING,
      label("campaign_edit_missions_heading", "Profile and missions", 0, 0, TEXTCOLOUR));
  list(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, "campaign_edit_factions", 25, 64, 260, 200);
  list(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, "campaign_edit_missions", 25, 300, 260, 315);
  // The script box does not wrap, so a long rule stays on one row; the slots' boxes below do wrap
  // until a draft sets their line mode.
  textBox(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, "campaign_edit_rules", 500, 500, false, SCRIPTINPUTLIMIT);
  // All seven slots are made, with empty labels, although a mission draft uses only six. Which
  // field a slot stands for is decided by CAMPAIGNEDITORREADDRAFT, which sets its label, line
  // mode, limit and text.
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    add(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i], label("campaign_edit_label_" + std::to_string(i), "", 0, 0, TEXTCOLOUR));
    textBox(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i], "campaign_edit_field_" + std::to_string(i), 400, 35, true,
            FIELDINPUTLIMIT);
  }
  for (int64_t n = 0; n < CAMPAIGNEDITORBUTTONCOUNT; ++n)
    add(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n],
        BUTTON_CREATE("campaign_edit_button_" + std::to_string(n), BUTTONCAPTIONS[n], 0, 0, 100, 42, nullptr));
  // Escape takes Back, which asks first while the draft has unsaved changes.
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION = nullptr;  // a question of an earlier start went with its widgets
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTIONBUTTON = -1;
  CLIENTSETWAYBACK("campaign_edit_button_" + std::to_string(CAMPAIGNEDITORBACKBUTTON));
  CAMPAIGNEDITORSHOW(false, false, false);
}

void CAMPAIGNEDITORDESTROY() {
  // Setting the pointer to null matters as much as the removal: the editor's helpers skip a null
  // widget, so a late call, or a second destroy, does not touch a removed one.
  const auto remove = [](WIDGET_STRUCT_*& w) {
    if (w) (void)GUI_REMOVEWIDGETPTR(w);  // a widget already gone has nothing to remove
    w = nullptr;
  };
  // The list holds the addresses of the state's pointers; a list of the pointers themselves would
  // only have its copies set to null.
  for (WIDGET_STRUCT_** w : {&CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, &CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS,
                             &CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP, &CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING,
                             &CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING, &CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS,
                             &CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, &CAMPAIGNSCREEN.CAMPAIGNEDITORRULES})
    remove(*w);
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    remove(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i]);
    remove(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i]);
  }
  for (WIDGET_STRUCT_*& w : CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON) remove(w);
  removeQuestion();
}

// The layout runs this for every widget each frame, so the setters are called only on a change.
// Enabled follows visible, so that a hidden widget does not stay enabled.
void CAMPAIGNEDITORVISIBILITY(WIDGET_STRUCT_* widget, bool value) {
  if (!widget) return;
  const int64_t flag = value ? -1 : 0;
  // An unregistered widget keeps its flags; the editor made all of its own.
  if ((widget->VISIBLE != 0) != value) (void)GUI_SETVISIBLE(widget, flag);
  if ((widget->ENABLED != 0) != value) (void)GUI_SETENABLED(widget, flag);
}

void CAMPAIGNEDITORSHOW(bool shown, bool narrow, bool browsing) {
  // A wide layout shows the lists and the draft side by side; a narrow one shows one or the other.
  // For a mission draft in the field view of a wide layout, lists, detail, fields and mission are
  // true and script is false.
  const bool lists = shown && (!narrow || browsing);
  const bool detail = shown && !browsing;
  const bool fields = detail && draftOpen() && !CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES;
  // The flag alone decides here, without a test for a mission draft. It relies on
  // CAMPAIGNEDITORREADDRAFT clearing the flag, so that a profile opened from a mission's script
  // view comes up with its fields.
  const bool script = detail && CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES;
  const bool mission = detail && missionDraft();
  for (WIDGET_STRUCT_* w : {CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING, CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITOROPENBUTTON]})
    CAMPAIGNEDITORVISIBILITY(w, lists);
  for (WIDGET_STRUCT_* w : {CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBACKBUTTON]})
    CAMPAIGNEDITORVISIBILITY(w, shown);
  for (WIDGET_STRUCT_* w : {CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORTEMPLATEBUTTON]})
    CAMPAIGNEDITORVISIBILITY(w, script);
  for (const int64_t n : {CAMPAIGNEDITORSAVEBUTTON, CAMPAIGNEDITORBUNDLEDBUTTON, CAMPAIGNEDITORDISCARDBUTTON})
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n], detail);
  for (const int64_t n : {CAMPAIGNEDITORVIEWBUTTON, CAMPAIGNEDITORSKIRMISHBUTTON, CAMPAIGNEDITORSTANDALONEBUTTON})
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n], mission);
  CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBROWSEBUTTON], shown && narrow);
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    // A profile fills all seven slots and a mission six, so slot 6 is hidden for a mission.
    const bool slot = fields && i < shownSlots();
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i], slot);
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i], slot);
  }
}

void CAMPAIGNEDITORPLACE(WIDGET_STRUCT_* widget, int64_t x, int64_t y, int64_t width, int64_t height) {
  // A canvas too small for the formulas gives no negative size; the widget
  // stays where it was, as SETWIDGETBOUNDS keeps it.
  if (!widget || width < 0 || height < 0) return;
  widget->X = x;
  widget->Y = y;
  widget->WIDTH = width;
  widget->HEIGHT = height;
}

void CAMPAIGNEDITORWRAP(WIDGET_STRUCT_* label, int64_t x, int64_t y, int64_t width, int64_t lines) {
  if (!label) return;
  label->X = x;
  label->Y = y;
  if (LABEL_ISLABEL(label)) LABEL_SETWORDWRAP(label, width, lines);
}

void CAMPAIGNEDITORPLACEFIELD(int64_t slot, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (slot < 0 || slot >= CAMPAIGNEDITORSLOTCOUNT) return;
  CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[slot], x, y, width, 1);
  // The label takes the 18 above the box, so a slot is height + 18 tall in all; the row offsets in
  // CAMPAIGNEDITORLAYOUTFIELDS count on it.
  CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[slot], x, y + 18, width, height);
}

int64_t CAMPAIGNEDITORLAYOUTFIELDS(int64_t x, int64_t y, int64_t width, int64_t bottom) {
  // Two columns with a gap of 10: a width of 700 gives columns of 345, the second starting 355 to
  // the right of the first.
  const int64_t h = (width - 10) / 2;
  const int64_t x2 = x + h + 10;
  // A one-line slot is 18 + 34 = 52 tall, and 8 more separate it from the next row.
  const int64_t y2 = y + 60;
  if (!missionDraft()) {
    const int64_t third = (width - 20) / 3;
    for (int64_t i = 0; i < 3; ++i) CAMPAIGNEDITORPLACEFIELD(i, x + i * (third + 10), y, third, 34);
    CAMPAIGNEDITORPLACEFIELD(3, x, y2, h, 34);
    CAMPAIGNEDITORPLACEFIELD(4, x2, y2, h, 34);
    CAMPAIGNEDITORPLACEFIELD(5, x, y + 120, width, 46);
    // The backstory takes what is left, up to 152. Its box starts at y + 212 (194 and the label's
    // 18), so below the cap it ends exactly at bottom. On a canvas too small for it the height is
    // negative and CAMPAIGNEDITORPLACE leaves the box where it was.
    const int64_t g = std::min<int64_t>(bottom - y - 212, 152);
    CAMPAIGNEDITORPLACEFIELD(6, x, y + 194, width, g);
    return y + 212 + g;
  }
  CAMPAIGNEDITORPLACEFIELD(0, x, y, h, 34);
  CAMPAIGNEDITORPLACEFIELD(3, x2, y, h, 34);
  // Two rows of equal boxes share the rest. The first ends at y + 78 + g, the second starts 10
  // lower at y3 and ends at y + 106 + 2g, which is where the 106 comes from. With y = 66 and
  // bottom = 604 the half is 216, so the cap of 136 applies, y3 is 290 and the result is 444.
  const int64_t g = std::min<int64_t>((bottom - y - 106) / 2, 136);
  CAMPAIGNEDITORPLACEFIELD(1, x, y2, h, g);
  CAMPAIGNEDITORPLACEFIELD(2, x2, y2, h, g);
  const int64_t y3 = y + g + 88;
  CAMPAIGNEDITORPLACEFIELD(4, x, y3, h, g);
  CAMPAIGNEDITORPLACEFIELD(5, x2, y3, h, g);
  return y3 + g + 18;
}

void CAMPAIGNEDITORLAYOUT(bool phone) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const bool narrow = phone || W < H;
  // Only a wide layout can be short; it gets narrower lists and a smaller least button width,
  // which fits more buttons in a row.
  const bool isShort = !narrow && H < 520;
  const bool browsing = narrow && CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY;
  // This must come before the placing below, which counts and places the action buttons by their
  // VISIBLE flag.
  CAMPAIGNEDITORSHOW(true, narrow, browsing);

  const int64_t A = W - 24;
  const int64_t top = phone ? 83 : narrow ? 95 : 66;
  // The narrow values: the draft area is the whole width between margins of 12. A wide layout
  // moves it right of the lists, so a canvas 1280 wide has L = 240, x0 = 264 and D = 1004, ending
  // at 1268.
  int64_t x0 = 12, D = A, L = std::min<int64_t>(A / 4, 240);
  if (!narrow) {
    if (isShort) L = std::min<int64_t>(L, 168);
    x0 = L + 24;
    D = A - L - 12;
  }

  // In a narrow layout the title stops 8 before the browse button, which starts at W - 162, and
  // may take a second line instead.
  CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, 12, 12, narrow ? A - 158 : A, narrow ? 2 : 1);
  CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS, 12, phone ? 52 : narrow ? 58 : 34, A, 2);
  if (narrow) {
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBROWSEBUTTON], W - 162, 10, 150, 42);
    setCaption(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBROWSEBUTTON],
               browsing ? RETURNCAPTION : BROWSECAPTION);
  }

  // Back is the only action button shown while browsing, so it is placed here beside Open
  // selection and the button grid below is skipped.
  if (browsing) {
    const int64_t h = (A - 8) / 2;
    const int64_t listTop = top + 22;
    const int64_t listHeight = (H - 54) - listTop - 8;
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING, 12, top, h, 1);
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING, h + 20, top, h, 1);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, 12, listTop, h, listHeight);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, h + 20, listTop, h, listHeight);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITOROPENBUTTON], 12, H - 54, h, 42);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBACKBUTTON], h + 20, H - 54, h, 42);
    return;
  }

  if (!narrow) {
    const int64_t b = H - 54;
    // The campaigns get the upper third of the column and the missions the rest. Each list starts
    // 19 below its heading and ends 8 above what follows: at H = 720, b is 666, split is 266 and
    // the lists end at 258 and 658.
    const int64_t split = (b - top) / 3 + top;
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING, 12, top, L, 1);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, 12, top + 19, L, split - top - 27);
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING, 12, split, L, 1);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, 12, split + 19, L, b - split - 27);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITOROPENBUTTON], 12, b, L, 42);
  }

  int64_t k = 0;
  for (const int64_t n : ACTIONORDER)
    if (CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n] && CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n]->VISIBLE) ++k;
  const int64_t w = isShort ? 142 : 155;
  // As many columns as fit at the least width w with gaps of 8, but no more than there are
  // buttons, and at least one so that the divisions below never divide by zero. With D = 1004 and
  // the seven buttons of a mission's field view, p is 6, r is 2 and each button is c = 160 wide.
  const int64_t p = std::max<int64_t>(std::min<int64_t>((D + 8) / (w + 8), k), 1);
  const int64_t r = (k + p - 1) / p;
  const int64_t c = (D - 8 * p + 8) / p;
  // Each row takes 50, a button of 42 and a gap of 8, so the last row ends 12 above the canvas
  // bottom. The content above must end at limit, 12 before the first row.
  int64_t t = H - 50 * r - 4;
  const int64_t limit = t - 12;

  if (CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES) {
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP, x0, top, D, 2);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, x0, top + 36, D, limit - top - 36);
  } else {
    const int64_t bottom = CAMPAIGNEDITORLAYOUTFIELDS(x0, top, D, limit);
    // Capped fields can end well above limit; the buttons then move up to 12 below them. In the
    // 1280 by 720 mission example the fields end at 444, so t goes from 616 to 456. The script box
    // fills its area, so there the buttons stay at the bottom.
    if (bottom < limit) t = bottom + 12;
  }

  // Counts placed buttons only, by the same test as k above, so a hidden button leaves no hole in
  // the grid: the remainder by p is the column and the quotient the row.
  int64_t n = 0;
  for (const int64_t b : ACTIONORDER) {
    WIDGET_STRUCT_* button = CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[b];
    if (!button || !button->VISIBLE) continue;
    CAMPAIGNEDITORPLACE(button, x0 + (n % p) * (c + 8), t + (n / p) * 50, c, 42);
    ++n;
  }
}
