// The energy table's measures; see energymetrics.h.
#include "client/operations/energymetrics.h"

// Computes the energy table's vertical measures, with the mission panel's top built from the row
// step and table height.
int64_t CLIENTENERGYFOOTERSPACE(bool campaign) { return campaign ? 186 : 70; }

int64_t CLIENTENERGYTABLETOP(bool stacked) { return stacked ? 96 : 56; }

int64_t CLIENTENERGYROWSTEP(int64_t height, bool stacked, int64_t rows, bool campaign) {
  if (rows <= 0) return 34;
  const int64_t footer = stacked ? CLIENTENERGYFOOTERSPACE(campaign) : 12;
  // Stacked without a campaign, height 600 and 8 rows leave 379, so the step is 47.
  int64_t step = (height - footer - CLIENTENERGYTABLETOP(stacked) - 55) / rows;
  if (step > 50) step = 50;
  if (step <= 33) step = 34;
  return step;
}

int64_t CLIENTENERGYTABLEHEIGHT(int64_t rows, int64_t step) { return rows * step + 55; }

int64_t CLIENTENERGYMISSIONTOP(int64_t height, int64_t rows) {
  return CLIENTENERGYTABLEHEIGHT(rows, CLIENTENERGYROWSTEP(height, true, rows, true)) + 104;
}
