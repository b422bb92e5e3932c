// The campaign helpers' state, one record (CAMPAIGNSCREEN): the campaign
// editor's browse and draft (client/campaign/campaigneditor.h). The screens
// above read it here as well.
//
// A constructed record holds every load value. Truth values are -1 and 0.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

struct WIDGET_STRUCT_;

#include "client/campaign/campaigneditor.h"

struct CLIENTCAMPAIGNSCREENSTATE {
  int64_t CAMPAIGNEDITORBROWSEFACTION = -1;  // faction the mission list shows; -1 at start
  int64_t CAMPAIGNEDITORDRAFTFACTION = -1;   // faction of the open draft; -1: no draft
  int64_t CAMPAIGNEDITORDRAFTMISSION = -1;   // mission 0..23 of the draft, -1 for a profile
  int64_t CAMPAIGNEDITORSHOWRULES = 0;       // the script view instead of the fields
  int64_t CAMPAIGNEDITORBROWSEONLY = 0;      // narrow layouts: the lists instead of the draft
  std::string CAMPAIGNEDITORINITIALRECORD;   // the record line as last read from the saved state or saved
  std::string CAMPAIGNEDITORINITIALSCRIPT;   // the script likewise
  std::string CAMPAIGNEDITOREXPORTEDMAP;     // file name of the last export since the editor opened
  std::string CAMPAIGNEDITORRECORDFIELD[CAMPAIGNEDITORFIELDCOUNT];
  // The editor's widgets as it made them: the title and status lines, the
  // lists and their headings, the script view, and the draft's labels,
  // fields and buttons by slot (null before they are made).
  WIDGET_STRUCT_* CAMPAIGNEDITORTITLE = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORSTATUS = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORRULEHELP = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORFACTIONSHEADING = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORMISSIONSHEADING = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORFACTIONS = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORMISSIONS = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORRULES = nullptr;
  WIDGET_STRUCT_* CAMPAIGNEDITORLABEL[CAMPAIGNEDITORSLOTCOUNT] = {};
  WIDGET_STRUCT_* CAMPAIGNEDITORFIELD[CAMPAIGNEDITORSLOTCOUNT] = {};
  WIDGET_STRUCT_* CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBUTTONCOUNT] = {};
  // The question a way out of a changed draft asks, while it is open, and
  // the way out it asks about (the button; -1 when none is open).
  WIDGET_STRUCT_* CAMPAIGNEDITORQUESTION = nullptr;
  int64_t CAMPAIGNEDITORQUESTIONBUTTON = -1;
};

extern CLIENTCAMPAIGNSCREENSTATE CAMPAIGNSCREEN;
