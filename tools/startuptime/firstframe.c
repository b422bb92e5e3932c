/* Times a program's start-up as a process: from the fork to the first frame
 * on the X server that is not one uniform colour (the root window is sampled
 * every millisecond). Prints the milliseconds, then ends the program.
 *   firstframe PROGRAM [ARGUMENTS...]        (DISPLAY names the X server)
 * Exit status 1 when no frame came within ten seconds or the program ended. */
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

static int nonUniform(Display* d, Window root, int w, int h) {
  XImage* img = XGetImage(d, root, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long first = XGetPixel(img, 0, 0);
  int found = 0;
  for (int y = 0; y < h && !found; y += 7)
    for (int x = 0; x < w; x += 7)
      if (XGetPixel(img, x, y) != first) { found = 1; break; }
  XDestroyImage(img);
  return found;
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
