// The input snapshot's process-wide state, shared by the snapshot
// (input.cpp), the viewport mapping (inputviewport.cpp), the test doubles
// (inputmock.cpp), the keyboard half (keyboard.cpp) and the navigation actions
// (navigation.cpp). Internal to the platform folder: everything outside reads
// it through input.h.
#pragma once
#include <cstdint>
#include <string>

#include "platform/input.h"
#include "platform/inputhost.h"

constexpr int64_t INPUTRINGCAPACITY = 64;
constexpr int64_t INPUTTOUCHCAPACITY = 10;
constexpr int64_t INPUTKEYCOUNT = 256;
constexpr int64_t INPUTKEYQUEUECAPACITY = 256;
constexpr int64_t INPUTACTIONCOUNT = INPUTNAVIGATIONACTIONCOUNT;
constexpr int64_t INPUTEVENTSPERSNAPSHOT = 512;

struct INPUTSNAPSHOTSTATE {
  // Pointer as delivered this frame.
  int64_t MX = 0, MY = 0, MBUTTONS = 0, MWHEELDELTA = 0, MDOUBLECLICK = 0;
  int64_t PREVIOUSWHEELPOSITION = 0, WHEELPOSITIONINITIALIZED = 0;

  // Native pointer state in window pixels, kept between frames.
  int64_t INPUTNATIVEX = 0, INPUTNATIVEY = 0, INPUTNATIVEBUTTONS = 0;
  int64_t INPUTNATIVEBUTTONSINITIALIZED = 0, INPUTNATIVEPOINTERINSIDE = 0;
  int64_t INPUTNATIVESCREENWIDTH = 0, INPUTNATIVESCREENHEIGHT = 0;
  int64_t INPUTNATIVEMOUSERESYNC = 0, INPUTNATIVEPOINTEREVENTPENDING = 0, INPUTNATIVEWHEELEVENTPENDING = 0;

  // Pointer event ring.
  int32_t INPUTPOINTEREVENTX[INPUTRINGCAPACITY] = {}, INPUTPOINTEREVENTY[INPUTRINGCAPACITY] = {};
  int64_t INPUTPOINTEREVENTBUTTONS[INPUTRINGCAPACITY] = {};
  int64_t INPUTPOINTEREVENTISMOTION[INPUTRINGCAPACITY] = {};
  int64_t INPUTPOINTEREVENTDOUBLECLICK[INPUTRINGCAPACITY] = {};
  int32_t INPUTPOINTEREVENTHEAD = 0, INPUTPOINTEREVENTTAIL = 0, INPUTPOINTEREVENTCOUNT = 0;

  // Raw touch contacts of this frame (window pixels until mapped).
  int64_t INPUTTOUCHCONTACTCOUNT = 0;
  int64_t INPUTTOUCHX[INPUTTOUCHCAPACITY] = {}, INPUTTOUCHY[INPUTTOUCHCAPACITY] = {}, INPUTTOUCHID[INPUTTOUCHCAPACITY] = {};

  // Touch compatibility pointer.
  int64_t INPUTTOUCHPOINTERACTIVE = 0, INPUTTOUCHPOINTERID = -1;
  int64_t INPUTTOUCHPOINTERX = 0, INPUTTOUCHPOINTERY = 0;
  int64_t INPUTTOUCHPOINTERSUPPRESSED = 0, INPUTNATIVETOUCHOWNER = 0;

  // Logical touch list of this frame and of the previous one.
  int64_t NAVTOUCHCOUNT = 0;
  int64_t NAVTOUCHID[INPUTTOUCHCAPACITY] = {}, NAVTOUCHX[INPUTTOUCHCAPACITY] = {}, NAVTOUCHY[INPUTTOUCHCAPACITY] = {};
  int64_t NAVTOUCHPHASE[INPUTTOUCHCAPACITY] = {};
  int64_t NAVTOUCHPREVIOUSCOUNT = 0;
  int64_t NAVTOUCHPREVIOUSID[INPUTTOUCHCAPACITY] = {}, NAVTOUCHPREVIOUSX[INPUTTOUCHCAPACITY] = {},
          NAVTOUCHPREVIOUSY[INPUTTOUCHCAPACITY] = {};

  // Pointer edges.
  int64_t NAVPOINTERPRESSED = 0, NAVPOINTERRELEASED = 0;
  int64_t NAVPOINTERPRESSX = 0, NAVPOINTERPRESSY = 0, NAVPOINTERRELEASEX = 0, NAVPOINTERRELEASEY = 0;
  int64_t NAVPREVIOUSMOUSEX = 0, NAVPREVIOUSMOUSEY = 0, NAVPREVIOUSMOUSEB = 0;

  // Window.
  int64_t INPUTWINDOWFOCUSED = -1, INPUTWINDOWCLOSEREQUESTED = 0;

  // Frame bookkeeping. The serial wraps, so it is unsigned.
  uint64_t INPUTFRAMESERIAL = 0;
  int64_t INPUTFRAMEACTIVITYFLAGS = 0, INPUTFRAMEACTIVITY = 0, INPUTACTIVITYSNAPSHOTVALID = 0;
  int64_t INPUTACTIVITYMOUSEX = 0, INPUTACTIVITYMOUSEY = 0, INPUTACTIVITYMOUSEBUTTONS = 0, INPUTACTIVITYTOUCHCOUNT = 0;
  int64_t INPUTACTIVITYTOUCHX[INPUTTOUCHCAPACITY] = {}, INPUTACTIVITYTOUCHY[INPUTTOUCHCAPACITY] = {};
  int64_t INPUTACTIVITYTOUCHID[INPUTTOUCHCAPACITY] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int64_t INPUTACTIVITYKEYS[INPUTKEYCOUNT] = {};

  // Dispatch mask.
  int64_t POINTERDISPATCHENABLED = -1, KEYBOARDDISPATCHENABLED = -1;

  // Input viewport.
  int64_t INPUTLOGICALMAPPINGACTIVE = 0, INPUTPHYSICALLEFT = 0, INPUTPHYSICALTOP = 0;
  int64_t INPUTPHYSICALWIDTH = 0, INPUTPHYSICALHEIGHT = 0, INPUTLOGICALWIDTH = 0, INPUTLOGICALHEIGHT = 0;

  // Test doubles.
  int64_t USEMOCKMOUSE = 0, USEMOCKTOUCH = 0, USEMOCKKEYS = 0, USEMOCKTEXT = 0;
  int64_t MOCKX = 0, MOCKY = 0, MOCKBUTTONS = 0, MOCKWHEELDELTA = 0;
  int64_t MOCKTOUCHCONTACTCOUNT = 0;
  int64_t MOCKTOUCHX[INPUTTOUCHCAPACITY] = {}, MOCKTOUCHY[INPUTTOUCHCAPACITY] = {}, MOCKTOUCHID[INPUTTOUCHCAPACITY] = {};
  int64_t MOCKKEYS[INPUTKEYCOUNT] = {}, MOCKPREVIOUSKEYS[INPUTKEYCOUNT] = {};
  KEYEVENTRECORD MOCKKEYEVENTS[INPUTKEYQUEUECAPACITY] = {};
  int32_t MOCKKEYEVENTLENGTH = 0;
  int64_t MOCKKEYEVENTOVERFLOW = 0;
  std::string MOCKTEXT;
  int64_t NAVMOCKACTIVE = 0, NAVMOCKPADBUTTONS = 0, NAVMOCKPADDPAD = 0;
  float NAVMOCKPADLEFTX = 0.0f, NAVMOCKPADLEFTY = 0.0f;
  int64_t INPUTSUPPRESSBUTTONS = 0;

  // Keyboard.
  int64_t INPUTNATIVEKEYS[INPUTKEYCOUNT] = {};
  int64_t INPUTNATIVEMODIFIERKEYS[INPUTKEYCOUNT] = {};  // only Ctrl, Alt and the two Shifts are used
  int64_t INPUTNATIVEMODIFIERS = 0;
  int64_t INPUTKEYPRESSEVENTS[INPUTKEYCOUNT] = {};
  uint8_t INPUTKEYPRESSCHORDS[INPUTKEYCOUNT] = {};
  // Pressed since the last snapshot: the key view reads such a key as held for
  // this one frame even when it was released before the snapshot was taken.
  // Unlike the press event, consuming the press does not clear it.
  int64_t INPUTKEYTAPPED[INPUTKEYCOUNT] = {};
  KEYEVENTRECORD INPUTKEYEVENTS[INPUTKEYQUEUECAPACITY] = {};
  int32_t INPUTKEYEVENTLENGTH = 0;
  int64_t INPUTKEYEVENTOVERFLOW = 0;
  int64_t INPUTKEYOVERRIDEACTIVE[INPUTKEYCOUNT] = {}, INPUTKEYOVERRIDETARGET[INPUTKEYCOUNT] = {};
  int64_t INPUTSUPPRESSEDKEYS[INPUTKEYCOUNT] = {};
  int64_t INPUTEFFECTIVEKEYPRESSED[INPUTKEYCOUNT] = {}, INPUTEFFECTIVEKEYPRESSEVENTS[INPUTKEYCOUNT] = {};
  uint8_t INPUTEFFECTIVEKEYPRESSCHORDS[INPUTKEYCOUNT] = {};
  int64_t NAVKEYCONSUMED[INPUTKEYCOUNT] = {};
  int64_t INPUTKEYBATCHACTIVE = 0, INPUTSUPPRESSTEXT = 0;
  std::string TEXTBUFFER;
  // -1 when this frame's typing held a character outside 32..126 (an accented
  // or non-Latin letter) that TEXTBUFFER could not take.
  int64_t TEXTREFUSED = 0;
  int64_t INPUTTEXTBOUNDARYKEYS[INPUTKEYCOUNT] = {};
  int64_t INPUTTEXTBOUNDARYREACHED = 0, INPUTTEXTBOUNDARYCHARACTERCOUNT = 0;

  // Navigation actions.
  int64_t NAVACTIONHELD[INPUTACTIONCOUNT] = {}, NAVACTIONPRESSED[INPUTACTIONCOUNT] = {},
          NAVACTIONCONSUMED[INPUTACTIONCOUNT] = {};
  double NAVACTIONHOLDSTARTED[INPUTACTIONCOUNT] = {}, NAVACTIONLASTREPEATED[INPUTACTIONCOUNT] = {};
  int64_t NAVLASTDEVICE = INPUTDEVICEKEYBOARD, NAVCONTROLLERCONNECTED = 0;
};

// The one snapshot of the process.
extern INPUTSNAPSHOTSTATE INPUTSTATE;
// The host it reads.
extern INPUTHOST INPUTCURRENTHOST;

// Keyboard half (keyboard.cpp).
int64_t INPUT_MODIFIERFORSCANCODE(int64_t scancode);
int64_t INPUT_RAWKEYPRESSED(int64_t scancode);
int64_t INPUT_MAPPEDSCANCODE(int64_t scancode);
void INPUT_RECORDKEYEVENT(KEYEVENTKIND kind, int64_t scancode, int64_t character, int64_t modifiers);
void INPUT_COLLECTNATIVEKEY(KEYEVENTKIND kind, int64_t scancode, int64_t character);
void INPUT_REBUILDKEYVIEW();
void KEYBOARD_OPENFRAME();     // the frame's key queue and press marks emptied, the key batch opened
void KEYBOARD_FOCUSLOST();     // every held key and modifier released
void KEYBOARD_CLOSEFRAME();    // released swallowed keys let go, the batch closed, the key view rebuilt
void KEYBOARD_TYPEDTEXT();     // the frame's typed text gathered
void KEYBOARD_RELEASEALL();    // native keys, modifier keys and the modifier set cleared
void KEYBOARD_CLEARQUEUES();   // the key queue and the key double's queue emptied

// Navigation actions (navigation.cpp).
void INPUT_NAVIGATIONUPDATE();
double INPUT_ELAPSED(double earlier, double later);

// Steps the snapshot shares with the test doubles and the resume (input.cpp):
// the frame serial advanced (never back to 0), the pointer ring emptied, the
// touch stand-in pointer forgotten, the activity record cleared.
void inputAdvanceSerial();
void inputRingReset();
void inputResetTouchPointer();
void inputClearActivity();

// Window pixels to logical pixels through the display's block rule, -1
// outside the view (inputviewport.cpp, over the display state).
int64_t INPUT_BACKENDLOGICALX(int64_t x);
int64_t INPUT_BACKENDLOGICALY(int64_t y);
