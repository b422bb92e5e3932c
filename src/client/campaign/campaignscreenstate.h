// The campaign helpers' state, one record (CAMPAIGNSCREEN): the campaign
// editor's browse and draft (client/campaign/campaigneditor.h). The screens
// above read it here as well.
//
// A constructed record holds every load value. Truth values are -1 and 0.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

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
};

extern CLIENTCAMPAIGNSCREENSTATE CAMPAIGNSCREEN;
