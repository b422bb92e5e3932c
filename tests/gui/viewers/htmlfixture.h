// The HTML layout tests' fixture: the GUI fixture with a document and a
// layout state set up as the parse driver sets them (regular face, scale 1,
// the document's colours, a flow area of the given width), readers of the
// item list, and a small scan that feeds text and tags to the engine: text
// between tags is laid out as flowing (or, in a pre style, preformatted)
// text, and each tag goes through the scanner to HTMLVIEW_HANDLETAG.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/viewers/htmlelements.h"
#include "gui/viewers/htmltags.h"
#include "gui/viewers/htmltext.h"
#include "platform/text.h"
#include "support/guitest.h"

constexpr uint32_t HTMLFIXTURETEXT = 0xFF111111u, HTMLFIXTURELINK = 0xFF0000EEu, HTMLFIXTURESTYLE = 0xFF222222u;

class HtmlLayoutTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    doc = std::make_unique<HTMLVIEWDATA>();
    doc->DOCUMENTTEXTCOLOR = HTMLFIXTURETEXT;
    doc->DOCUMENTLINKCOLOR = HTMLFIXTURELINK;
    s = std::make_unique<HTMLVIEWLAYOUTSTATE>();
    s->DOCUMENT = doc.get();
    s->RIGHTEDGE = 400;
    s->STYLE.FONT = 1;
    s->STYLE.SCALEX = s->STYLE.SCALEY = 1;
    s->STYLE.COLOR = HTMLFIXTURESTYLE;
  }
  void TearDown() override {
    HTMLVIEW_DELETEITEMS(doc.get());
    GuiTest::TearDown();
  }
  int64_t width(const std::string& text) const { return BACKEND_GETTEXTWIDTHSCALEDFONT(text, 1, 1); }
  std::vector<const HTMLVIEWITEM*> items() const {
    std::vector<const HTMLVIEWITEM*> out;
    for (const HTMLVIEWITEM* i = doc->FIRSTITEM; i; i = i->NEXT) out.push_back(i);
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const HTMLVIEWITEM* i : items()) out.push_back(i->TEXT);
    return out;
  }
  // The first item of the text; a failure and an empty item when none.
  const HTMLVIEWITEM* itemWith(const std::string& text) const {
    static const HTMLVIEWITEM missing{};
    for (const HTMLVIEWITEM* i : items())
      if (i->TEXT == text) return i;
    ADD_FAILURE() << "no item " << text;
    return &missing;
  }
  void run(std::string_view html) {
    size_t i = 0;
    while (i < html.size()) {
      const size_t lt = html.find('<', i);
      const size_t textend = lt == std::string_view::npos ? html.size() : lt;
      if (textend > i && s->STYLE.PREFORMATTED)
        HTMLVIEW_LAYOUTPRETEXT(*s, html.substr(i, textend - i));
      else if (textend > i)
        HTMLVIEW_LAYOUTNORMALTEXT(*s, html.substr(i, textend - i), true);
      if (lt == std::string_view::npos) break;
      const int64_t end = HTMLVIEW_FINDTAGEND(html, static_cast<int64_t>(lt) + 1);
      ASSERT_GT(end, 0);
      std::string text(html.substr(lt + 1, static_cast<size_t>(end) - lt - 2)), name, attributes;
      int64_t closing = 0, selfclosing = 0;
      HTMLVIEW_TAGINFO(text, name, attributes, closing, selfclosing);
      HTMLVIEW_HANDLETAG(*s, name, attributes, closing, selfclosing);
      i = static_cast<size_t>(end);
    }
  }
  std::unique_ptr<HTMLVIEWDATA> doc;
  std::unique_ptr<HTMLVIEWLAYOUTSTATE> s;
};
