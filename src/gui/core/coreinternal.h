// Steps the update pass and the focus rules share inside the core.
#pragma once
#include <cstdint>

#include "gui/core/widget.h"

// The widget is effectively visible and enabled and inside the modal root:
// it is updated, focused and activated in this frame rather than cancelled.
[[nodiscard]] bool guiWidgetLive(WIDGET_STRUCT_* w);

// The mnemonic found before the widget walk, performed after it when source
// and target are still what they were.
struct GUIMNEMONICCAPTURE {
  WIDGET_STRUCT_* SOURCE;
  int64_t SOURCEID;
  int64_t MNEMONIC;
  WIDGET_STRUCT_* TARGET;
  int64_t TARGETID;
};
void guiCaptureMnemonic(GUIMNEMONICCAPTURE* capture);
void guiDispatchMnemonic(const GUIMNEMONICCAPTURE& capture);
