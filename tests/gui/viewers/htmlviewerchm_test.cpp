// The HTML viewer reading a document, its stylesheet and its picture out of
// a help archive compiled by chmcmd (as the help-archive tests build
// theirs): the application's resource handler serves the stylesheet through
// CHMARCHIVE_READFILE and its image handler decodes the picture with
// RASTERIMAGE_LOADMEMORY; the viewer itself opens no archive.
#include <string>
#include <vector>

#include "gui/viewers/htmlviewfixture.h"
#include "imaging/chmarchive.h"
#include "imaging/chmcmdproject.h"
#include "imaging/imagewriters.h"
#include "imaging/rasterimage.h"

namespace {

constexpr const char* BASE = "chm://help";

CHMARCHIVE* ARCHIVE = nullptr;

// A member of the archive by the viewer's path ("chm://help/x" or "x").
bool readMember(std::string path, std::vector<uint8_t>& bytes, std::string& error) {
  const std::string prefix = std::string(BASE) + "/";
  if (path.rfind(prefix, 0) == 0) path = path.substr(prefix.size());
  return CHMARCHIVE_READFILE(ARCHIVE, "/" + path, bytes, error, 1 << 20);
}

bool archiveResource(const std::string& path, int64_t, std::string* text, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!readMember(path, bytes, *error)) return false;
  text->assign(bytes.begin(), bytes.end());
  return true;
}

bool archiveImage(const std::string& source, int64_t, RASTERIMAGE** image, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!readMember(source, bytes, *error)) return false;
  return RASTERIMAGE_LOADMEMORY(bytes.data(), static_cast<int64_t>(bytes.size()), image, error);
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

using HtmlViewerChm = HtmlViewTest;

TEST_F(HtmlViewerChm, ADocumentWithItsSheetAndPictureFromAnArchive) {
  const std::vector<uint32_t> pixels(16 * 8, 0xFF2050A0u);
  const std::vector<chmreal::Member> members = {
      {"/index.html",
       bytesOf("<html><head><title>Fleet manual</title><link rel=\"stylesheet\" href=\"style.css\"></head>"
               "<body><p class=\"lead\">Welcome aboard</p><img src=\"logo.png\" alt=\"logo\">"
               "<p><a href=\"orders.html\">Orders</a></p></body></html>")},
      {"/style.css", bytesOf(".lead { color: #00aa00 }")},
      {"/logo.png", imagewriters::pngRgba(16, 8, pixels)},
  };
  std::string error;
  ASSERT_TRUE(chmreal::makeFixture(folder / "chm", error, members)) << error;
  ARCHIVE = CHMARCHIVE_OPEN((folder / "chm" / "help.chm").string(), error);
  ASSERT_NE(ARCHIVE, nullptr) << error;

  HTMLVIEW_SETRESOURCEHANDLER(view, archiveResource, 0);
  ASSERT_TRUE(HTMLVIEW_SETIMAGEHANDLER(view, archiveImage, 0));
  std::string page;
  ASSERT_TRUE(archiveResource("index.html", 0, &page, &error)) << error;
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTMLATPATH(view, page, BASE));
  finishLoad();
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), 2) << HTMLVIEW_GETLOADERROR(view);
  EXPECT_EQ(HTMLVIEW_GETTITLE(view), "Fleet manual");
  EXPECT_EQ(data()->STYLESHEET, ".lead { color: #00aa00 }");
  const HTMLVIEWITEM* lead = nullptr;
  const HTMLVIEWITEM* logo = nullptr;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) {
    if (i->TEXT == "Welcome") lead = i;
    if (i->KIND == HTMLVIEW_ITEMIMAGE) logo = i;
  }
  ASSERT_NE(lead, nullptr);
  EXPECT_EQ(lead->COLOR, 0xFF00AA00u);
  ASSERT_NE(logo, nullptr);
  ASSERT_NE(logo->IMAGE, nullptr);
  EXPECT_EQ(logo->IMAGE->WIDTH, 16);
  EXPECT_EQ(logo->IMAGE->HEIGHT, 8);
  EXPECT_EQ(logo->WIDTH, 16);

  HTMLVIEW_CLEAR(view);  // the viewer frees the picture before the archive goes
  CHMARCHIVE_CLOSE(ARCHIVE);
}

}  // namespace
