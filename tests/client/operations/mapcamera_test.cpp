#include "client/operations/mapcamera.h"

#include <gtest/gtest.h>

TEST(MapCamera, FitShowsTheWholeMapAndKeepsTheCollectedContacts) {
  CLIENTMAPCAMERA camera;
  camera.ZOOM = 3.5;
  camera.CENTERX = 0.1;
  camera.CENTERY = 0.9;
  camera.MINCENTERX = -0.2;
  camera.MAXCENTERY = 1.3;
  camera.FITMINX = 0.2;
  camera.FITMAXX = 0.8;
  camera.FITMINY = 0.4;
  camera.FITMAXY = 0.6;
  camera.FITCOUNT = 2;
  CLIENTMAPCAMERA expected = camera;
  expected.ZOOM = 1.0;
  expected.CENTERX = 0.5;
  expected.CENTERY = 0.5;
  expected.FITPENDING = -1;
  CLIENTFITMAP(camera);
  EXPECT_EQ(camera.ZOOM, expected.ZOOM);
  EXPECT_EQ(camera.CENTERX, expected.CENTERX);
  EXPECT_EQ(camera.CENTERY, expected.CENTERY);
  EXPECT_EQ(camera.MINCENTERX, expected.MINCENTERX);
  EXPECT_EQ(camera.MAXCENTERY, expected.MAXCENTERY);
  EXPECT_EQ(camera.FITMINX, expected.FITMINX);
  EXPECT_EQ(camera.FITMAXX, expected.FITMAXX);
  EXPECT_EQ(camera.FITMINY, expected.FITMINY);
  EXPECT_EQ(camera.FITMAXY, expected.FITMAXY);
  EXPECT_EQ(camera.FITCOUNT, 2);
  EXPECT_EQ(camera.FITPENDING, -1);
  // A second fit changes nothing more.
  CLIENTFITMAP(camera);
  EXPECT_EQ(camera.FITCOUNT, 2);
  EXPECT_EQ(camera.ZOOM, 1.0);
}
