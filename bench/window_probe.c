/* Watches the X display for Korvel's window and prints the wall-clock time
 * (CLOCK_REALTIME, nanoseconds) at which it first shows the expected room:
 * in the lowest quarter of the window (the console may still cover the
 * rest), at least 80 % of the reference's coloured pixels must be there.
 * Given FULL.rgb too (the room once the console has gone), it then prints
 * a second time, at which the top eighth of the window shows that frame
 * (80 % of its coloured pixels there): the console, open at start, slides
 * up and leaves the top last, so the room is then fully visible (the top
 * eighth, as the game's own figures move elsewhere). window_bench.sh builds
 * and runs it; it is C, not C++, so the benchmark binary's source list
 * leaves it out.
 *
 *   window_probe REFERENCE.rgb WIDTH HEIGHT TIMEOUT_MS [FULL.rgb]
 *
 * The references hold WIDTH x HEIGHT pixels of three bytes (red, green,
 * blue): the room as the window at that size shows it. A time not reached
 * before the timeout prints as -1. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ns(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static Window find_window(Display* display, Window parent) {
    Window root_return, parent_return, *children = NULL, found = 0;
    unsigned count = 0, i;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) return 0;
    for (i = 0; i < count && !found; ++i) {
        char* name = NULL;
        if (XFetchName(display, children[i], &name) && name) {
            if (strncmp(name, "Korvel", 6) == 0) found = children[i];
            XFree(name);
        }
        if (!found) found = find_window(display, children[i]);
    }
    if (children) XFree(children);
    return found;
}

static int ignore_errors(Display* display, XErrorEvent* event) {
    (void)display;
    (void)event;
    return 0;
}

static unsigned char* read_reference(const char* path, size_t size) {
    unsigned char* reference = malloc(size + 1);
    FILE* in = fopen(path, "rb");
    const int complete = reference && in && size > 0 && fread(reference, 1, size + 1, in) == size;
    if (in) fclose(in);
    if (complete) return reference;
    free(reference);
    return NULL;
}

/* Whether rows top..bottom-1 of the window hold at least `percent` % of
 * the reference's coloured pixels there. */
static int shows(Display* display, Window window, const unsigned char* reference, int width, int top, int bottom,
                 long percent) {
    XImage* image = XGetImage(display, window, 0, top, (unsigned)width, (unsigned)(bottom - top), AllPlanes, ZPixmap);
    if (!image) return 0;
    long matching = 0, total = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* want = &reference[((size_t)y * (size_t)width + (size_t)x) * 3];
            const unsigned long expected = (unsigned long)want[0] << 16 | (unsigned long)want[1] << 8 | want[2];
            if (expected == 0) continue;
            matching += (XGetPixel(image, x, y - top) & 0xFFFFFF) == expected;
            ++total;
        }
    XDestroyImage(image);
    return total > 0 && matching * 100 >= total * percent;
}

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        fprintf(stderr, "usage: window_probe REFERENCE.rgb WIDTH HEIGHT TIMEOUT_MS [FULL.rgb]\n");
        return 2;
    }
    const int width = atoi(argv[2]), height = atoi(argv[3]);
    const long long timeout_ns = atoll(argv[4]) * 1000000LL;
    const size_t size = (size_t)(width > 0 ? width : 0) * (size_t)(height > 0 ? height : 0) * 3;
    unsigned char* references[2] = {read_reference(argv[1], size), argc == 6 ? read_reference(argv[5], size) : NULL};
    for (int i = 0; i < argc - 4; ++i)
        if (!references[i]) {
            fprintf(stderr, "window_probe: %s does not hold %dx%d RGB pixels\n", argv[i == 0 ? 1 : 5], width, height);
            return 2;
        }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors); /* the window may go away between calls */
    const long long start = now_ns(CLOCK_MONOTONIC);
    /* The first frame in the lowest quarter, then the full frame in the top eighth. */
    const int tops[2] = {height * 3 / 4, 0}, bottoms[2] = {height, height / 8};
    const long percents[2] = {80, 80};
    const int wanted = argc == 6 ? 2 : 1;
    int found = 0;
    Window window = 0;
    while (found < wanted && now_ns(CLOCK_MONOTONIC) - start < timeout_ns) {
        if (!window) window = find_window(display, DefaultRootWindow(display));
        if (window && shows(display, window, references[found], width, tops[found], bottoms[found], percents[found])) {
            printf("%lld\n", now_ns(CLOCK_REALTIME));
            fflush(stdout);
            ++found;
            continue;
        }
        struct timespec pause = {0, 2000000};
        nanosleep(&pause, NULL);
    }
    for (int i = found; i < wanted; ++i) printf("-1\n");
    return found == wanted ? 0 : 1;
}
