// Campaign pacing: whether the client paces a running campaign mission
// itself (the watch, mission power, the status texts of orders in progress).
// It does so only in a campaign played alone, outside a standalone mission
// and outside a network match. Under pacing the operations screen's Move
// first lets the other participants play their sub-turns until the player's
// drive is ready, Skip plays the turn out, and Reply answers on the open
// radio channel without a map target. Every command goes through the order
// path with the running campaign, so the mission keeps its books on each.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/clientshared.h"

struct GAMESTATE;

// Whether pacing applies is CLIENTUSESCAMPAIGNPACING (client/clientstate.h).

// The watch: true at once without pacing, or when waitfordrive is set and the
// drive is already ready. Otherwise the acting participant passes (or, a
// robot, plays) sub-turn after sub-turn, at most ten per ship: false when a
// command is refused, needs the player's attention or ends the mission, when
// a ship's deflectors were hit, when the turn is complete or when the limit
// runs out, each with its status; true as soon as the drive is ready
// (waitfordrive). False, status untouched, for a ship count outside 1..30.
[[nodiscard]] bool CLIENTADVANCECAMPAIGNWATCH(GAMESTATE& match, std::string& status, int64_t& sequence, bool waitfordrive);
// Whether finishing the watch now would give up the turn of a ship other
// than the acting one: another player ship still in play (not a robot) that
// has not finished its turn.
[[nodiscard]] bool CLIENTWATCHENDSOTHERSTURNS(const GAMESTATE& match, int64_t acting);
// Mission power: the running mission's power plan for the match's allocating
// ship, one allocation step per entry for `ship`. False at the first refused
// step (status: its refusal) or once a step ends the mission; true, with
// "Mission power is ready." and the acknowledging cue, when every step went
// through (also for an empty plan). The steps applied stay applied.
[[nodiscard]] bool CLIENTAPPLYMISSIONPOWER(GAMESTATE& match, int64_t ship, std::string& status, int64_t& sequence);
// Answers on team 0's open channel: refused (SOUNDCUEREFUSED) without a
// channel, or when an active dialogue order expects another contact; else the
// reply's hail command, whose result it returns.
[[nodiscard]] bool CLIENTREPLYONCAMPAIGNCHANNEL(GAMESTATE& match, std::string& status, int64_t& sequence);
