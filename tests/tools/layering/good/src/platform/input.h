// Keys, modifier sets and mouse buttons named where the platform defines them.
constexpr int64_t SCANCODE_ESCAPE = 1, SCANCODE_ENTER = 28;
constexpr int64_t KEYMODIFIER_CTRL = 1, KEYMODIFIER_ALT = 2, KEYMODIFIER_SHIFT = 4;
constexpr int64_t MOUSEBUTTON_PRIMARY = 1;
constexpr int64_t INPUTKEYCOUNT = 256;
