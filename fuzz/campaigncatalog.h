// The production catalog for the campaign fuzz targets: a generated test
// catalog installed straight into memory, as a successful first load would
// leave it, so no target touches the file system.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include "campaign/catalog.h"
#include "support/testcatalog.h"

inline void installFuzzCatalog() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const std::string text = TESTCATALOGTEXT();
  if (!CAMPAIGNCATALOGLOADBYTES(PRODUCTIONCATALOG, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    std::abort();
  PRODUCTIONCATALOGATTEMPTED = -1;
}
