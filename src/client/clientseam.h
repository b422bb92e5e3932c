// The client's one seam to what lies outside its own code: the way an order
// leaves the client, the network worker, the savers and loaders of files, the
// campaign store and the clock.
// Every slot holds the real procedure from the start; a test that must not
// reach the outside puts its fake into a slot, and CLIENTSEAMRESET puts the
// real ones back. Everything else the client calls is a direct call to a
// header of its own floor or of a floor below it, so a search for a name
// finds every call.
//
// Open to every floor of the client. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/rules.h"

struct CAMPAIGNFACTIONPROFILE;
struct CAMPAIGNMISSIONDEFINITION;
struct CAMPAIGNMISSIONRUNTIME;
struct CAMPAIGNSTATE;
struct GAMECOMMAND;
struct GAMEREPAIRPLAN;
struct GAMESTATE;
struct MULTIPLAYERCLIENTMATCH;
struct MULTIPLAYERHOSTMATCH;
struct MULTIPLAYERNETWORKWORKER;
struct MULTIPLAYERQUEUEMESSAGE;
struct ORDERPATHBOOKS;
struct ORDERPATHORDER;
struct RANDOMWORDS;
struct VARDANEMAPCATALOG;
struct VARDANEMAPSTATE;

struct CLIENTSEAMS {
  // The order path's way out (client/operations/orderpath.h): every order
  // APPLYCLIENTCOMMAND is given goes to the rules, the host's authority or
  // the network from here; a test's recorder in its place keeps the orders.
  bool (*ORDERPATHSEND)(const ORDERPATHORDER& order, std::string& status, const ORDERPATHBOOKS& books);

  // The network worker.
  // The host's CPU step: true when a turn was played, the host match then
  // holding the new state and its events, which it has sent to every player.
  bool (*MULTIPLAYERHOSTMATCHPROCESSCPUTURN)(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker);
  // The host's own order through its authority, sent to every player; the
  // joined player's order queued for the host.
  bool (*MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND)(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                                  GAMECOMMAND command);
  bool (*MULTIPLAYERCLIENTMATCHSUBMITCOMMAND)(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                              GAMECOMMANDKIND kind, int64_t ship, double x, double y, int64_t target,
                                              int64_t value1, int64_t value2, const GAMEREPAIRPLAN* plan,
                                              const RANDOMWORDS* words);
  // A peer's command or checksum request answered by the host's authority,
  // which sends the result to every player; the host's message taken into a
  // joined player's copy, which may ask the host for its state.
  bool (*MULTIPLAYERHOSTMATCHPROCESSMESSAGE)(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                             const MULTIPLAYERQUEUEMESSAGE& message);
  bool (*MULTIPLAYERCLIENTMATCHPROCESSMESSAGE)(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                               const MULTIPLAYERQUEUEMESSAGE& message);

  // The savers and loaders of files.
  // The campaign's checkpoint: the campaign, the match and the running
  // mission in one file (the save's reason in `message` when it fails).
  int64_t (*CAMPAIGNSAVERUNTIME)(const CAMPAIGNSTATE& campaign, const GAMESTATE& game,
                                 const CAMPAIGNMISSIONRUNTIME& runtime, std::string_view path, std::string* message);
  int64_t (*CAMPAIGNLOADRUNTIME)(CAMPAIGNSTATE& campaign, GAMESTATE& game, CAMPAIGNMISSIONRUNTIME& runtime,
                                 std::string_view path);
  // The custom game's library: the authored maps' catalog and one map read
  // from its file.
  int64_t (*VARDANEMAPCATALOGLOAD)(VARDANEMAPCATALOG& catalog);
  bool (*VARDANEMAPLOAD)(VARDANEMAPSTATE& map, std::string_view path);

  // The campaign store.
  // The installed catalog's campaigns, their profiles, missions and save
  // files, the player's edition and a standalone mission's catalog; a new
  // campaign begun from the catalog.
  int64_t (*CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT)();
  std::string (*CAMPAIGNGETFACTIONNAME)(int64_t faction);
  int64_t (*CAMPAIGNGETFACTIONPROFILE)(int64_t faction, CAMPAIGNFACTIONPROFILE& profile);
  int64_t (*CAMPAIGNGETMISSIONFORFACTION)(int64_t faction, int64_t mission, CAMPAIGNMISSIONDEFINITION& definition);
  std::string (*CAMPAIGNGETSAVEPATH)(int64_t faction);
  int64_t (*CAMPAIGNCATALOGUSINGPLAYEREDITION)();
  void (*CAMPAIGNCATALOGUSEPLAYEREDITION)(int64_t on);
  void (*CAMPAIGNCATALOGCLOSESTANDALONE)();
  int64_t (*CAMPAIGNINITIALIZE)(CAMPAIGNSTATE& state, std::string_view callsign, int64_t faction);

  // The clock.
  // A new campaign match's seed from the host's clock; false, the match's
  // own seed kept, when the clock cannot be read.
  bool (*SEEDGAMERANDOMFROMHOSTCLOCK)(GAMESTATE& match);

  // The program's error trap, for a screen whose making cannot go on: the
  // real one prints the message as one line and ends the process with exit
  // code 1 (CLIENTFATALEXIT, client/client.h).
  void (*FATALEXIT)(std::string_view message);
};

extern CLIENTSEAMS CLIENTSEAM;

// Puts the real procedure back into every slot.
void CLIENTSEAMRESET();
