// Creation out of memory for the further widget kinds' tests: `make` is
// run with its first 0, 1, 2, ... GUI allocations let through until it
// returns a widget, which is then registered and removed again.
#pragma once
#include <cstdint>

#include "support/guifixture.h"

// How many attempts returned none before the first widget; -1 when one of
// them left a block allocated (its number in *leak) or none succeeded.
template <typename MAKE>
int64_t FAILEACHCREATION(MAKE make, int64_t* leak) {
  WIDGET_STRUCT_* made = nullptr;
  return GUIFIXTUREFAILEACHALLOCATION([&] { return (made = make()) != nullptr; },
                                      [&] {
                                        if (made) {
                                          GUI_ADDWIDGET(made);
                                          (void)GUI_REMOVEWIDGETPTR(made);
                                        }
                                        made = nullptr;
                                      },
                                      *leak);
}
