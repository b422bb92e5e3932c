// The two small prompts over the operations map: the confirmation (relinquish
// or skip, answered by Y / N / Esc or its buttons) and the feedback (why
// damage control cannot open, closed by any key or click). Each belongs to
// one ship and expires when another ship acts; each arms only after a frame
// with nothing held, so the press that opened it cannot answer it.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

// Confirmation kinds: the order the answer sends (the watch: the campaign's
// K, which finishes every ship's turn); none while closed. Scoped types as
// wide as the prompts' KIND fields: no bytes carry a prompt.
enum class OPERATIONSCONFIRMATIONKIND : int8_t {
  OPERATIONSPROMPTNOCONFIRMATION = 0,
  OPERATIONSPROMPTRELINQUISH = 1,
  OPERATIONSPROMPTSKIP = 2,
  OPERATIONSPROMPTWATCH = 3,
};
using enum OPERATIONSCONFIRMATIONKIND;
static_assert(sizeof(OPERATIONSCONFIRMATIONKIND) == sizeof(int8_t));
// Feedback kinds: why damage control cannot open; none while closed.
enum class OPERATIONSFEEDBACKKIND : int8_t {
  OPERATIONSPROMPTNOFEEDBACK = 0,
  OPERATIONSPROMPTNOREPAIRCONTROL = 1,   // not installed
  OPERATIONSPROMPTNOREPAIRCAPACITY = 2,  // no powered or transferred capacity
  OPERATIONSPROMPTREPAIRDAMAGED = 3,     // too damaged to respond
};
using enum OPERATIONSFEEDBACKKIND;
static_assert(sizeof(OPERATIONSFEEDBACKKIND) == sizeof(int8_t));

// Each prompt's record: its kind, armed once all input was released, and
// its ship.
struct OPERATIONSCONFIRMATIONSTATE {
  OPERATIONSCONFIRMATIONKIND KIND = OPERATIONSPROMPTNOCONFIRMATION;
  uint8_t ARMED = 0;  // 0 until all input was released once, then 255
  int64_t SHIP = -1;  // 0-29 while open, -1 closed
};
struct OPERATIONSFEEDBACKSTATE {
  OPERATIONSFEEDBACKKIND KIND = OPERATIONSPROMPTNOFEEDBACK;
  uint8_t ARMED = 0;  // 0 until all input was released once, then 255
  int64_t SHIP = -1;  // 0-29 while open, -1 closed
};

// Results of one frame of confirmation input.
enum class OPERATIONSCONFIRMATIONRESULT : int64_t {
  OPERATIONSCONFIRMATIONNOTHING = 0,
  OPERATIONSCONFIRMATIONCONFIRMED = 1,
  OPERATIONSCONFIRMATIONCANCELLED = 2,
  OPERATIONSCONFIRMATIONEXPIRED = 3,
};
using enum OPERATIONSCONFIRMATIONRESULT;
static_assert(sizeof(OPERATIONSCONFIRMATIONRESULT) == sizeof(int64_t));
// Results of one frame of feedback input.
enum class OPERATIONSFEEDBACKRESULT : int64_t {
  OPERATIONSFEEDBACKNOTHING = 0,
  OPERATIONSFEEDBACKCLOSED = 1,
  OPERATIONSFEEDBACKEXPIRED = 2,
};
using enum OPERATIONSFEEDBACKRESULT;
static_assert(sizeof(OPERATIONSFEEDBACKRESULT) == sizeof(int64_t));

void OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSCONFIRMATIONSTATE& state);
// False (and closed) for no kind, or a ship outside 0 to 29.
[[nodiscard]] bool OPERATIONSCONFIRMATIONOPEN(OPERATIONSCONFIRMATIONSTATE& state, OPERATIONSCONFIRMATIONKIND kind,
                                              int64_t ship);
[[nodiscard]] bool OPERATIONSCONFIRMATIONISACTIVE(const OPERATIONSCONFIRMATIONSTATE& state);
OPERATIONSCONFIRMATIONRESULT OPERATIONSCONFIRMATIONPROCESSINPUT(OPERATIONSCONFIRMATIONSTATE& state, int64_t activeship,
                                                                bool earlier, bool anykey, int64_t mousebuttons,
                                                                bool keyy, bool keyn, bool keyesc, bool yespressed,
                                                                bool nopressed);
std::string OPERATIONSCONFIRMATIONPROMPT(OPERATIONSCONFIRMATIONKIND kind, bool earlier);

void OPERATIONSFEEDBACKINITIALIZE(OPERATIONSFEEDBACKSTATE& state);
// False (and closed) for no kind, or a ship outside 0 to 29.
[[nodiscard]] bool OPERATIONSFEEDBACKOPEN(OPERATIONSFEEDBACKSTATE& state, OPERATIONSFEEDBACKKIND kind, int64_t ship);
[[nodiscard]] bool OPERATIONSFEEDBACKISACTIVE(const OPERATIONSFEEDBACKSTATE& state);
OPERATIONSFEEDBACKRESULT OPERATIONSFEEDBACKPROCESSINPUT(OPERATIONSFEEDBACKSTATE& state, int64_t activeship, bool anykey,
                                                        int64_t mousebuttons);
std::string OPERATIONSFEEDBACKMESSAGE(OPERATIONSFEEDBACKKIND kind, bool earlier);
std::string OPERATIONSFEEDBACKFOOTER(bool earlier);
