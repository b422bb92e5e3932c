#include "client/operations/mapcamera.h"

void CLIENTFITMAP(CLIENTMAPCAMERA& camera) {
  camera.ZOOM = 1.0;
  camera.CENTERX = 0.5;
  camera.CENTERY = 0.5;
  camera.FITPENDING = -1;
}
