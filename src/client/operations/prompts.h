// The two small prompts over the operations map: the confirmation (relinquish
// or skip, answered by Y / N / Esc or its buttons) and the feedback (why
// damage control cannot open, closed by any key or click). Each belongs to
// one ship and expires when another ship acts; each arms only after a frame
// with nothing held, so the press that opened it cannot answer it.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

struct OPERATIONSPROMPTSTATE {
  int8_t KIND = 0;   // one of the kinds below; 0 closed
  uint8_t ARMED = 0; // 0 until all input was released once, then 255
  int64_t SHIP = -1; // 0-29 while open, -1 closed
};

// Confirmation kinds: the order the answer sends (the watch: the campaign's
// K, which finishes every ship's turn).
enum : int64_t { OPERATIONSPROMPTRELINQUISH = 1, OPERATIONSPROMPTSKIP = 2, OPERATIONSPROMPTWATCH = 3 };
// Feedback kinds: why damage control cannot open.
enum : int64_t {
  OPERATIONSPROMPTNOREPAIRCONTROL = 1,   // not installed
  OPERATIONSPROMPTNOREPAIRCAPACITY = 2,  // no powered or transferred capacity
  OPERATIONSPROMPTREPAIRDAMAGED = 3,     // too damaged to respond
};

// Results of one frame of confirmation input.
enum : int64_t {
  OPERATIONSCONFIRMATIONNOTHING = 0,
  OPERATIONSCONFIRMATIONCONFIRMED = 1,
  OPERATIONSCONFIRMATIONCANCELLED = 2,
  OPERATIONSCONFIRMATIONEXPIRED = 3,
};
// Results of one frame of feedback input.
enum : int64_t { OPERATIONSFEEDBACKNOTHING = 0, OPERATIONSFEEDBACKCLOSED = 1, OPERATIONSFEEDBACKEXPIRED = 2 };

void OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSPROMPTSTATE& state);
// False (and closed) unless kind is a confirmation kind and ship 0 to 29.
[[nodiscard]] bool OPERATIONSCONFIRMATIONOPEN(OPERATIONSPROMPTSTATE& state, int64_t kind, int64_t ship);
[[nodiscard]] bool OPERATIONSCONFIRMATIONISACTIVE(const OPERATIONSPROMPTSTATE& state);
int64_t OPERATIONSCONFIRMATIONPROCESSINPUT(OPERATIONSPROMPTSTATE& state, int64_t activeship, bool earlier,
                                           bool anykey, int64_t mousebuttons, bool keyy, bool keyn, bool keyesc,
                                           bool yespressed, bool nopressed);
std::string OPERATIONSCONFIRMATIONPROMPT(int64_t kind, bool earlier);

void OPERATIONSFEEDBACKINITIALIZE(OPERATIONSPROMPTSTATE& state);
// False (and closed) unless kind is a feedback kind and ship 0 to 29.
[[nodiscard]] bool OPERATIONSFEEDBACKOPEN(OPERATIONSPROMPTSTATE& state, int64_t kind, int64_t ship);
[[nodiscard]] bool OPERATIONSFEEDBACKISACTIVE(const OPERATIONSPROMPTSTATE& state);
int64_t OPERATIONSFEEDBACKPROCESSINPUT(OPERATIONSPROMPTSTATE& state, int64_t activeship, bool anykey,
                                       int64_t mousebuttons);
std::string OPERATIONSFEEDBACKMESSAGE(int64_t kind, bool earlier);
std::string OPERATIONSFEEDBACKFOOTER(bool earlier);
