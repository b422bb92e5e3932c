/* Times a program's start-up as a process: from the fork to the first frame
 * on the X server that is not one uniform colour. Prints the milliseconds,
 * then ends the program.
 *   firstframe PROGRAM [ARGUMENTS...]        (DISPLAY names the X server)
 * Exit status 1 when no frame came within ten seconds or the program ended.
 *
 * The screen is sampled every millisecond along 16 full-width rows spread
 * evenly down it (one every 1/16 of the height), not read whole: a whole
 * 1920 x 1080 read is 8 MB that the X server copies out for every sample,
 * about 14 ms of its time, and every request of the program being timed
 * waits behind it. The rows cost the server a fraction of a millisecond, so
 * the figure is the program's own. A frame that leaves all 16 rows one colour
 * is not seen: any window taller than a 16th of the screen crosses a row. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static const int ROWS = 16;

/* Whether any pixel of the sampled rows differs from the first one. */
static int nonUniform(Display* d, Window root, int w, int h) {
  unsigned long first = 0;
  for (int row = 0; row < ROWS; ++row) {
    const int y = h * (2 * row + 1) / (2 * ROWS);
    XImage* img = XGetImage(d, root, 0, y, (unsigned)w, 1, AllPlanes, ZPixmap);
    if (!img) return 0;
    if (row == 0) first = XGetPixel(img, 0, 0);
    int found = 0;
    for (int x = 0; x < w && !found; ++x) found = XGetPixel(img, x, 0) != first;
    XDestroyImage(img);
    if (found) return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) { fprintf(stderr, "usage: firstframe PROGRAM [ARGUMENTS...]\n"); return 2; }
  Display* d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "firstframe: no X server\n"); return 2; }
  Window root = DefaultRootWindow(d);
  int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  const double start = now();
  pid_t child = fork();
  if (child == 0) { execvp(argv[1], argv + 1); _exit(127); }
  int status = 1;
  while (now() - start < 10000.0) {
    if (nonUniform(d, root, w, h)) {
      printf("%.1f\n", now() - start);
      status = 0;
      break;
    }
    if (waitpid(child, NULL, WNOHANG) == child) { child = -1; break; }
    usleep(1000);
  }
  if (child > 0) { kill(child, SIGTERM); waitpid(child, NULL, 0); }
  XCloseDisplay(d);
  return status;
}
