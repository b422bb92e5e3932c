// The command payload codec and the host authority's checks.
#include "multiplayer/command.h"

#include <cstdint>
#include <vector>

#include "common/numeric.h"
#include "multiplayer/wire.h"
#include "rules/rules.h"

// Turns an order into a fixed-size payload and back, and decides on the host whether a received
// payload may reach the rules executor. The encoder appends fields in one order and the decoder
// reads them at fixed positions, so the two must change together. The authority has to be
// initialized and given its ships first; each command is then decoded, matched against the
// connection's slot, the turn, the identities and the sequence, and applied. NEXTSEQUENCE is the
// state that carries over from one applied command to the next.
void MULTIPLAYERAPPENDU16(std::vector<uint8_t>& payload, int64_t value) {
  NETWIREAPPENDU16(payload, static_cast<uint64_t>(value));
}

void MULTIPLAYERAPPENDU32(std::vector<uint8_t>& payload, int64_t value) {
  NETWIREAPPENDU32(payload, static_cast<uint64_t>(value));
}

bool MULTIPLAYERREADU16(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  uint16_t word = 0;
  if (!NETWIREREADU16(payload, position, word)) return false;
  out = word;
  return true;
}

bool MULTIPLAYERREADU32(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  uint32_t word = 0;
  if (!NETWIREREADU32(payload, position, word)) return false;
  out = word;
  return true;
}

// 65,535 becomes 65,535 - 65,536 = -1, which is how a slot, ship or target of -1 survives the
// trip; 32,767 stays as it is.
int64_t MULTIPLAYERSIGNED16(int64_t word) { return word >= 32768 && word <= 65535 ? word - 65536 : word; }

// The unsigned casts drop the bits above the low 32 before the sign is read: 4,294,967,295 gives
// -1.
int64_t MULTIPLAYERSIGNED32(int64_t word) {
  return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(word))));
}

int64_t MULTIPLAYERUNSIGNED32(int64_t value) { return value < 0 ? value + 4294967296LL : value; }

bool MULTIPLAYERCOMMANDKINDVALID(int64_t kind) {
  GAMECOMMANDKIND known;
  return GAMECOMMANDKINDFROMNUMBER(kind, known);
}

namespace {
// The first byte after SEEDWORDS.HIGH, which fills positions 43 and 44. From here 78 - 44 = 34
// bytes remain, room for 17 two-byte values.
constexpr int64_t planPosition = 45;

bool inRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// A phase the record holds that no phase is (only a cast makes one) has no
// place on the wire.
bool knownPhase(GAMEPHASE phase) {
  GAMEPHASE known;
  return GAMEPHASEFROMNUMBER(GAMEPHASENUMBER(phase), known);
}

// A coordinate's thousandfold value, halves to the even neighbour; false
// when it is not a number or does not fit 32 signed bits.
bool scaledCoordinate(double value, int64_t& out) {
  // 1.2346 becomes 1234.6 and then 1235, which the decoder gives back as 1.235. The largest
  // coordinate that fits is 2,147,483.647.
  return VDROUNDEVENCHECKED(value * 1000.0, INT32_MIN, INT32_MAX, &out);
}

bool readSigned16(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  int64_t word = 0;
  if (!MULTIPLAYERREADU16(payload, position, word)) return false;
  out = MULTIPLAYERSIGNED16(word);
  return true;
}

bool readSigned32(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  int64_t word = 0;
  if (!MULTIPLAYERREADU32(payload, position, word)) return false;
  out = MULTIPLAYERSIGNED32(word);
  return true;
}

// Returns false in every case, so a check can fill the result and leave the authority in one
// statement.
bool refuse(GAMECOMMANDRESULT& result, GAMERESULTCODE code, const char* message) {
  result.ACCEPTED = 0;
  result.CODE = code;
  (void)result.MESSAGE.SET(message);  // the authority's own texts, all inside 255 bytes
  return false;
}

// The ship's and the target's identity: a non-zero identity names the index,
// and an index sent beside it must agree.
bool resolveIdentity(const GAMEOBJECTIDENTITYTABLE& identities, int64_t identity, int64_t& index) {
  // Zero means no identity was sent, and the index passes unchecked. If identity 7 is found at
  // index 3, an index of -1 is filled in as 3, an index of 3 stands, and an index of 4 is refused.
  if (identity == 0) return true;
  const int64_t found = GAMEOBJECTIDENTITYFINDINDEX(identities, identity);
  if (found < 0) return false;
  if (index >= 0 && index != found) return false;
  index = found;
  return true;
}
}  // namespace

bool MULTIPLAYERCOMMANDENCODE(const GAMECOMMAND& command, int64_t turn, std::vector<uint8_t>& payload) {
  // Emptied before the checks, so a refused command leaves no bytes of an earlier payload behind.
  payload.clear();
  int64_t x = 0;
  int64_t y = 0;
  // The sequence and the turn travel as signed 32-bit words that the decoder
  // refuses when negative, so they must stay below 2^31 to come back the same.
  if (!MULTIPLAYERCOMMANDKINDVALID(GAMECOMMANDKINDNUMBER(command.KIND)) || !inRange(command.SEQUENCE, 0, INT32_MAX) ||
      !inRange(command.SLOT, -1, 32767) || !inRange(command.SHIP, -1, 32767) ||
      !inRange(command.TARGET, -1, 32767) || !knownPhase(command.PHASE) ||
      !inRange(command.VALUE1, -32768, 32767) || !inRange(command.VALUE2, -32768, 32767) ||
      !scaledCoordinate(command.X, x) || !scaledCoordinate(command.Y, y) || !inRange(turn, 0, INT32_MAX) ||
      (command.SEEDMARKER != 0 && command.SEEDMARKER != VDTRUE))
    return false;
  // The places are 16 bits wide, but the decoder reads them as signed and refuses negatives, so
  // 32,767 is the most that comes back.
  for (const int64_t points : command.REPAIRPLAN.POINTS)
    if (!inRange(points, 0, 32767)) return false;
  payload.reserve(MULTIPLAYERCOMMANDPAYLOADBYTES);
  // The fields from here on start at positions 1, 3, 7, 9, 11, 15, 17, 21, 23, 25, 27, 31, 35, 39,
  // 41, 43 and 45. Moving or widening one shifts the rest and breaks the decoder's fixed
  // positions.
  MULTIPLAYERAPPENDU16(payload, GAMECOMMANDKINDNUMBER(command.KIND));
  MULTIPLAYERAPPENDU32(payload, command.SEQUENCE);
  MULTIPLAYERAPPENDU16(payload, command.SLOT);
  MULTIPLAYERAPPENDU16(payload, command.SHIP);
  MULTIPLAYERAPPENDU32(payload, MULTIPLAYERUNSIGNED32(command.SHIPIDENTITY));
  MULTIPLAYERAPPENDU16(payload, command.TARGET);
  MULTIPLAYERAPPENDU32(payload, MULTIPLAYERUNSIGNED32(command.TARGETIDENTITY));
  MULTIPLAYERAPPENDU16(payload, GAMEPHASENUMBER(command.PHASE));
  MULTIPLAYERAPPENDU16(payload, command.VALUE1);
  MULTIPLAYERAPPENDU16(payload, command.VALUE2);
  MULTIPLAYERAPPENDU32(payload, x);
  MULTIPLAYERAPPENDU32(payload, y);
  MULTIPLAYERAPPENDU32(payload, turn);
  // Sent as 1 or 0 rather than as the stored VDTRUE; the decoder takes only these two and turns 1
  // back into VDTRUE.
  MULTIPLAYERAPPENDU16(payload, command.SEEDMARKER != 0 ? 1 : 0);
  MULTIPLAYERAPPENDU16(payload, command.SEEDWORDS.LOW);
  MULTIPLAYERAPPENDU16(payload, command.SEEDWORDS.HIGH);
  for (const int64_t points : command.REPAIRPLAN.POINTS) MULTIPLAYERAPPENDU16(payload, points);
  // Catches a change in the fields or in the number of repair points that was not carried into the
  // payload size.
  if (static_cast<int64_t>(payload.size()) == MULTIPLAYERCOMMANDPAYLOADBYTES) return true;
  payload.clear();
  return false;
}

bool MULTIPLAYERCOMMANDDECODE(const std::vector<uint8_t>& payload, GAMECOMMAND& command, int64_t& turn) {
  GAMECOMMANDINITIALIZE(command, COMMAND_NONE);
  turn = -1;
  // The length must match exactly, so a longer payload is refused as well as a shorter one.
  if (static_cast<int64_t>(payload.size()) != MULTIPLAYERCOMMANDPAYLOADBYTES) return false;
  int64_t word = 0;
  if (!MULTIPLAYERREADU16(payload, 1, word) || !GAMECOMMANDKINDFROMNUMBER(word, command.KIND)) return false;
  if (!readSigned32(payload, 3, word) || word < 0) return false;
  command.SEQUENCE = word;
  // Slot, ship and target are read as signed so that -1 comes through, the identities as unsigned.
  // Whether an index is in range or owned is left to the authority.
  if (!readSigned16(payload, 7, command.SLOT) || !readSigned16(payload, 9, command.SHIP) ||
      !MULTIPLAYERREADU32(payload, 11, command.SHIPIDENTITY) || !readSigned16(payload, 15, command.TARGET) ||
      !MULTIPLAYERREADU32(payload, 17, command.TARGETIDENTITY) || !readSigned16(payload, 21, word) || !GAMEPHASEFROMNUMBER(word, command.PHASE) ||
      !readSigned16(payload, 23, command.VALUE1) || !readSigned16(payload, 25, command.VALUE2))
    return false;
  int64_t x = 0;
  int64_t y = 0;
  if (!readSigned32(payload, 27, x) || !readSigned32(payload, 31, y)) return false;
  if (!readSigned32(payload, 35, word) || word < 0) return false;
  turn = word;
  if (!MULTIPLAYERREADU16(payload, 39, word) || (word != 0 && word != 1)) return false;
  command.SEEDMARKER = word == 1 ? VDTRUE : VDFALSE;
  int64_t low = 0;
  int64_t high = 0;
  if (!MULTIPLAYERREADU16(payload, 41, low) || !MULTIPLAYERREADU16(payload, 43, high)) return false;
  command.SEEDWORDS.LOW = static_cast<uint16_t>(low);
  command.SEEDWORDS.HIGH = static_cast<uint16_t>(high);
  for (int i = 0; i < GAMEDEVICEKINDS; ++i) {
    if (!readSigned16(payload, planPosition + 2 * i, word) || word < 0) return false;
    command.REPAIRPLAN.POINTS[i] = word;
  }
  // Set last, so X and Y hold their reset values whenever the decoder fails.
  command.X = static_cast<double>(x) / 1000.0;
  command.Y = static_cast<double>(y) / 1000.0;
  return true;
}

void MULTIPLAYERAUTHORITYINITIALIZE(MULTIPLAYERAUTHORITYSTATE& authority, int64_t turn) {
  // Clears SHAREDBRIDGE too, so a shared bridge has to be switched on after this call.
  authority = MULTIPLAYERAUTHORITYSTATE{};
  authority.ACTIVE = turn >= 0 ? VDTRUE : VDFALSE;
  authority.TURN = turn;
  // Zero is a valid team and a valid slot, so the unassigned entries need -1.
  for (int64_t& team : authority.SLOTTEAM) team = -1;
  for (int64_t& owner : authority.SHIPOWNER) owner = -1;
}

bool MULTIPLAYERAUTHORITYASSIGNSHIP(MULTIPLAYERAUTHORITYSTATE& authority, int64_t slot, int64_t team, int64_t ship) {
  if (authority.ACTIVE == 0 || !inRange(slot, 0, MULTIPLAYERSEATS - 1) || !inRange(team, 0, 8) ||
      !inRange(ship, 0, GAMEMAXSHIPS - 1))
    return false;
  // One call assigns one ship. Repeated calls give a slot several ships, with the last team given
  // holding for the slot, and naming a ship again replaces its owner.
  authority.SLOTASSIGNED[slot] = VDTRUE;
  authority.SLOTTEAM[slot] = team;
  authority.SHIPOWNER[ship] = slot;
  // One past the highest slot assigned, not a tally: slot 5 alone gives 6.
  if (authority.SLOTCOUNT < slot + 1) authority.SLOTCOUNT = slot + 1;
  return true;
}

bool MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(MULTIPLAYERAUTHORITYSTATE& authority, GAMESTATE& state,
                                                  const GAMEOBJECTIDENTITYTABLE& identities,
                                                  const std::vector<uint8_t>& payload, int64_t slot,
                                                  GAMECOMMANDRESULT& result, GAMEEVENTBATCH& batch, int64_t trusted) {
  GAMECOMMANDRESULTINITIALIZE(result);
  GAMEEVENTBATCHINITIALIZE(batch);
  if (authority.ACTIVE == 0)
    return refuse(result, GAMERESULT_NOTNOW, "The host authority is not accepting commands.");
  if (!inRange(slot, 0, MULTIPLAYERSEATS - 1))
    return refuse(result, GAMERESULT_WRONGSHIP, "The connection has no command slot.");
  GAMECOMMAND command;
  int64_t turn = -1;
  if (!MULTIPLAYERCOMMANDDECODE(payload, command, turn))
    return refuse(result, GAMERESULT_BADARGUMENT, "The command payload is malformed.");
  // The slot argument stands for the connection; the slot inside the payload is only the sender's
  // claim and has to agree with it.
  if (command.SLOT != slot)
    return refuse(result, GAMERESULT_WRONGSHIP, "The command slot is not assigned to this connection.");
  if (turn != authority.TURN) return refuse(result, GAMERESULT_NOTNOW, "The command turn is no longer current.");
  // Comes before the ownership check, because an identity sent with index -1 fills in the ship
  // that check looks at.
  if (!resolveIdentity(identities, command.SHIPIDENTITY, command.SHIP))
    return refuse(result, GAMERESULT_BADARGUMENT, "The active stable object identity is invalid.");
  if (!resolveIdentity(identities, command.TARGETIDENTITY, command.TARGET))
    return refuse(result, GAMERESULT_BADARGUMENT, "The target stable object identity is invalid.");
  // Only an applied command uses up a number. After a refusal the same number is still expected,
  // and a repeat of an applied command fails here.
  if (command.SEQUENCE != authority.NEXTSEQUENCE)
    return refuse(result, GAMERESULT_BADARGUMENT, "The command sequence is not the next host sequence.");
  // A command without a ship skips the check. The upper bound is tested first, since SHIP indexes
  // SHIPOWNER next.
  if (command.SHIP >= 0 &&
      (command.SHIP >= GAMEMAXSHIPS || (authority.SHAREDBRIDGE == 0 && authority.SHIPOWNER[command.SHIP] != slot)))
    return refuse(result, GAMERESULT_WRONGSHIP, "The selected ship is owned by another slot.");
  if (authority.SHAREDBRIDGE != 0) {
    // On a shared bridge ships are not tied to their owner's slot, so the seat itself must be
    // assigned. Its command then goes to the executor as slot 0's, whichever seat sent it.
    if (authority.SLOTASSIGNED[slot] == 0)
      return refuse(result, GAMERESULT_WRONGSHIP, "The command slot has no place on the shared bridge.");
    command.SLOT = 0;
  }
  if (command.KIND == COMMAND_FINISHSELFDESTRUCT && authority.SHAREDBRIDGE == 0)
    return refuse(result, GAMERESULT_RESERVED, MULTIPLAYERSELFDESTRUCTREFUSEDTEXT);
  const bool applied = trusted != 0 ? GAMEAPPLYCOMMAND(state, command, result, batch, authority.SHAREDBRIDGE)
                                    : GAMEAPPLYCOMMANDFROMPEER(state, command, result, batch, authority.SHAREDBRIDGE);
  // The executor was handed the result and the batch, so its refusal passes on as it left them,
  // and the sequence stays.
  if (!applied) return false;
  ++authority.NEXTSEQUENCE;
  return true;
}

bool MULTIPLAYERAUTHORITYAPPLYCOMMAND(MULTIPLAYERAUTHORITYSTATE& authority, GAMESTATE& state,
                                      const std::vector<uint8_t>& payload, int64_t slot, GAMECOMMANDRESULT& result,
                                      GAMEEVENTBATCH& batch, int64_t trusted) {
  GAMEOBJECTIDENTITYTABLE identities;
  // The call below normally resets the result and the batch; when the table fails it is never
  // reached, so they are reset here.
  if (!GAMEOBJECTIDENTITYBUILDSEQUENTIAL(identities, state.WORLD)) {
    GAMECOMMANDRESULTINITIALIZE(result);
    GAMEEVENTBATCHINITIALIZE(batch);
    return false;
  }
  return MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(authority, state, identities, payload, slot, result, batch,
                                                      trusted);
}
