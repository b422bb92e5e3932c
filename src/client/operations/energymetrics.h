// The energy allocation table's measures in the compact layouts: the space
// its footer keeps, its top, its row step and height, and the top of the
// campaign mission panel below it. Integer arithmetic in logical pixels;
// pure: no widget, no state.
#pragma once
#include <cstdint>

// 186 with the campaign panel below the table, else 70.
int64_t CLIENTENERGYFOOTERSPACE(bool campaign);
// 96 stacked, else 56.
int64_t CLIENTENERGYTABLETOP(bool stacked);
// 34 for no rows; else the height left for the rows shared among them, 34
// to 50.
int64_t CLIENTENERGYROWSTEP(int64_t height, bool stacked, int64_t rows, bool campaign);
int64_t CLIENTENERGYTABLEHEIGHT(int64_t rows, int64_t step);
// The campaign panel's top below the stacked table.
int64_t CLIENTENERGYMISSIONTOP(int64_t height, int64_t rows);
