// The procedures of client/clientshared.h, which read no state.
#include "client/clientshared.h"

std::string CLIENTSAVEFAILURETEXT(std::string_view sentence, const std::string& reason) {
  std::string text(sentence);
  if (!reason.empty()) text += " " + reason;
  return text;
}
