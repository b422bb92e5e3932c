// The test catalogs. Every design below was checked by hand against the
// catalog's order and scene rules; the campaign tests load each catalog, so a
// design that stops being valid fails there first.
#include "support/testcatalog.h"

#include <algorithm>

namespace {

struct DESIGNTEMPLATE {
  int64_t MISSION;
  const char* REST;  // the line after "D|<faction>|<mission>|"
};

constexpr DESIGNTEMPLATE DESIGNS[] = {
    // Order count 2: a pursuit opponent driven off.
    {2, "0|Probe~400~200~marker||Chaser~900~50~4~pursuit~6||scan~1~1~0~0~0~0|repel~1~3~0~0~0~0|"},
    {3, "0|Beacon~100~200~marker||||station~1~1~0~0~50~0|scan~2~1~0~0~0~0|call~1~1~0~0~0~0"},
    {4, "2|Harbor~300~100~port|Wreck~600~300~debris|||reply~1~1~0~0~0~0|tow~1~2~0~0~0~0|dock~1~1~0~0~0~0"},
    {5, "1|Convoy~200~200~craft||||transfer~1~1~0~0~0~0|repair~5~0~0~0~0~0|screen~2~1~0~0~80~0"},
    {6, "0|Patrol Point~250~250~marker||||station~2~1~0~0~20~0|scan~3~1~0~0~0~0|"},
    {7, "0|Outpost~500~240~marker||Raider~800~100~8~picket||withstand~3~1~0~0~0~0|repel~1~3~0~0~0~0|"},
    {8, "1|Relay Point~600~100~marker|Relay Mast~620~140~marker|||call~1~2~0~0~0~0|reply~1~2~0~0~0~0|"
        "station~1~1~0~0~25~0"},
    // Two ships from mission 12 on: the baseline keeps the second one.
    {12, "3|Buoy~100~100~marker|Hulk~700~400~craft|||baseline~1~1~1~2~40~0|deliver_tow~1~2~1~0~50~0|"
         "station~1~2~0~0~30~0"},
    {13, "0|Dock A~200~200~port|Dock B~800~200~port|||first_berth~1~0~1~0~40~0|other_berth~1~0~2~0~40~0|"
         "call~1~2~0~0~0~0"},
    // The seven-field scene: no scene, but pickup watches for the closing transfer.
    {14, "1|Quay~150~300~port|Pier~850~300~port|||first_berth~1~0~1~0~60~0|port_service~1~0~1~0~0~0|"
         "transfer~1~2~0~0~0~0|0~0~0~0~~4~The pickup window closed"},
    // A scene after the first order that shows the hidden second site; the
    // guard is reached by a transfer and recovered.
    {16, "0|Relay~300~200~marker|Vault~700~250~marker|Sentinel~600~200~6~guard~2||station~1~1~0~0~40~0|"
         "transfer~1~3~0~0~0~0|recover~2~3~1~0~100~0|0~1~2~0~A second contact appears"},
    // A solo ship, and two guards that come with the scene.
    {20, "2|Gate~500~100~marker|Lane~500~400~marker|Warden~300~300~10~guard|Keeper~700~300~12~guard~0|"
         "station~1~1~1~0~40~0|repel~1~3~0~0~0~0|repel~1~4~0~0~0~0|2~1~0~1~Hostiles drop out of warp"},
};

int64_t fleetCount(int64_t m) {
  if (m <= 11) return 1;
  if (m <= 14) return 2;
  if (m <= 17) return 3;
  if (m <= 20) return 4;
  return 5;
}

int64_t rankTier(int64_t m) {
  if (m <= 5) return 0;
  if (m <= 11) return 1;
  if (m <= 17) return 2;
  if (m <= 20) return 3;
  if (m <= 22) return 4;
  return 5;
}

std::string number(int64_t v) { return std::to_string(v); }

}  // namespace

std::string TESTCATALOGHEADER(int64_t version, int64_t factions) {
  return "VDCC|" + number(version) + "|" + number(factions) + "|24";
}

std::string TESTCATALOGPROFILELINE(int64_t f) {
  const std::string n = number(f);
  return "P|" + n + "|faction-" + n + "|Campaign " + n + "|Captain " + n + "|Fleet Office " + n + "|Story " + n +
         "|" + number(f + 1) + "|Tier " + number(f + 1) + "|Specialist work " + n + "|Backstory of faction " + n;
}

std::string TESTCATALOGMISSIONLINE(int64_t f, int64_t m, int64_t version) {
  const std::string id = number(f) + "-" + number(m);
  std::string line = "M|" + number(f) + "|" + number(m) + "|f" + number(f) + "-m" + number(m) + "|Mission " + id +
                     "|Context " + id + "|Briefing " + id + "|" + number(fleetCount(m)) + "|" + number(rankTier(m)) +
                     "|" + number(m % 2 == 0 ? 1 : 3) + "|" + (m <= 5 ? "-1" : "0");
  if (version >= 3) line += "|Debrief " + id + "|Radio " + id;
  return line;
}

std::string TESTCATALOGMISSIONLINEOFSIZE(int64_t f, int64_t m, size_t size) {
  const std::string line = TESTCATALOGMISSIONLINE(f, m);
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // Story context, debrief, radio call and briefing, each to its limit.
  const size_t grown[4] = {5, 11, 12, 6};
  const size_t limits[4] = {512, 512, 512, 768};
  size_t total = line.size();
  for (int i = 0; i < 4 && total < size; ++i) {
    const size_t grow = std::min(limits[i] - fields[grown[i]].size(), size - total);
    fields[grown[i]].append(grow, 'x');
    total += grow;
  }
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i];
  return out;
}

std::string TESTCATALOGDESIGNLINE(int64_t f, int64_t m) {
  for (const DESIGNTEMPLATE& d : DESIGNS)
    if (d.MISSION == m) return "D|" + number(f) + "|" + number(m) + "|" + d.REST;
  return {};
}

std::vector<std::string> TESTCATALOGDESIGNLINES(int64_t f) {
  std::vector<std::string> lines;
  for (const DESIGNTEMPLATE& d : DESIGNS) lines.push_back(TESTCATALOGDESIGNLINE(f, d.MISSION));
  return lines;
}

std::vector<std::string> TESTCATALOGLINES(const TESTCATALOGOPTIONS& options) {
  std::vector<std::string> lines;
  lines.push_back(TESTCATALOGHEADER(options.VERSION, options.FACTIONS));
  const bool designs = options.DESIGNS && options.VERSION >= 4;
  for (int64_t f = 0; f < options.FACTIONS; ++f) {
    lines.push_back(TESTCATALOGPROFILELINE(f));
    for (int64_t m = 0; m < 24; ++m) {
      lines.push_back(TESTCATALOGMISSIONLINE(f, m, options.VERSION));
      const std::string design = designs ? TESTCATALOGDESIGNLINE(f, m) : std::string();
      if (!design.empty()) lines.push_back(design);
    }
  }
  size_t size = TESTCATALOGJOIN(lines).size();
  // Grow the briefings (field 6 of each "M" line, up to 768 bytes) one line at
  // a time until the text has the size asked for.
  for (std::string& line : lines) {
    if (size >= options.PADTO) break;
    if (line.compare(0, 2, "M|") != 0) continue;
    size_t bar = 0;
    for (int field = 0; field < 7; ++field) bar = line.find('|', bar) + 1;
    const size_t briefingEnd = bar - 1;
    const size_t briefingStart = line.rfind('|', briefingEnd - 1) + 1;
    const size_t room = 768 - (briefingEnd - briefingStart);
    const size_t grow = std::min(room, options.PADTO - size);
    line.insert(briefingEnd, std::string(grow, '.'));
    size += grow;
  }
  return lines;
}

std::string TESTCATALOGJOIN(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string TESTCATALOGTEXT(const TESTCATALOGOPTIONS& options) { return TESTCATALOGJOIN(TESTCATALOGLINES(options)); }
