// The client main program: start-up, the frame loop and shutdown of the one
// game window, as a library with a one-frame entry, so that a thin main runs
// the game and the tests step it frame by frame on the headless host.
//
//   CLIENTSTARTUP()    state, content selection, records, sound, the 1280 x 720
//                      window, the GUI, every widget, then the main menu
//   CLIENTRUNFRAME()   one frame (CLIENT.CLIENTRUNNING false: the loop ends)
//   CLIENTSHUTDOWN()   removes every widget, stops the network, closes the
//                      display and releases the state; answers the exit code 0
//   CLIENTMAIN()       the three in order, in the folder that holds the
//                      game's content (the working folder, else the one the
//                      game was built for or one above the program); the
//                      sound device is opened after the first frame is on
//                      screen and closed at the end
//
// A start-up that cannot go on (no window, a refused score column, the
// tactical prompts not made) prints one line on standard error and ends the
// process with exit code 1 at once, without the shutdown steps.
#pragma once
#include <string_view>

void CLIENTSTARTUP();
void CLIENTRUNFRAME();
// The first part of a frame, up to the show and hide of the screens' widget
// groups: the draw batch it opens stays open (CLIENTRUNFRAME goes on from
// there). Apart for the benchmark of the per-frame prelude.
void CLIENTFRAMEPRELUDE();
int CLIENTSHUTDOWN();
// Makes the folder that holds the game's content the working folder when the
// working folder holds none (CLIENTMAIN's first step).
void CLIENTENTERGAMEFOLDER();
int CLIENTMAIN();

// The display went away under a running frame loop (the window system
// ended the process: a server that shut down, a lost connection): a
// campaign's mission on the screen is saved as a termination signal saves
// it, and one line on standard error says whether it was. Nothing once the
// loop has ended. CLIENTMAIN hands it to the process's end.
void CLIENTKEEPCAMPAIGNONLOSTDISPLAY();

// A focused field that was typed a letter its text cannot hold (an accented
// or non-Latin letter, dropped by the keyboard) says on the screen's status
// line which characters it takes, in the text box's own sentence
// (TEXTBOXREFUSEDTYPINGTEXT). Runs after the screen's input each frame.
void CLIENTNOTEREFUSEDTYPING();

// Prints the message as one line and ends the process with exit code 1.
[[noreturn]] void CLIENTFATALEXIT(std::string_view message);

// The start-up's fatal messages.
constexpr std::string_view CLIENTNOWINDOWMESSAGE = "Could not open the game window.";
constexpr std::string_view CLIENTSCORECOLUMNMESSAGE = "Unable to configure the Operations Status score column.";
constexpr std::string_view CLIENTTACTICALPROMPTMESSAGE = "Could not create tactical prompt widgets.";

// The main menu's line when the chosen library is missing from the working
// folder, the folder the game was built for and the program's own folders.
constexpr std::string_view CLIENTNOCONTENTMESSAGE = "No game content found. Start Vardane where OpenData is.";
constexpr std::string_view CLIENTNOORIGINALDATAMESSAGE = "No Morvek data found. Start the game where Data is.";
