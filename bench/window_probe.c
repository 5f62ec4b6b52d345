/* Watches the X display for Korvel's window and prints the wall-clock time
 * (CLOCK_REALTIME, nanoseconds) at which it first shows the expected room:
 * in the lowest quarter of the window (the console may still cover the
 * rest), at least 80 % of the reference's coloured pixels must be there. window_bench.sh builds and runs it; it is C, not C++, so
 * the benchmark binary's source list leaves it out.
 *
 *   window_probe REFERENCE.rgb WIDTH HEIGHT TIMEOUT_MS
 *
 * REFERENCE.rgb holds WIDTH x HEIGHT pixels of three bytes (red, green,
 * blue): the room as the window at that size shows it. */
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

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: window_probe REFERENCE.rgb WIDTH HEIGHT TIMEOUT_MS\n");
        return 2;
    }
    const int width = atoi(argv[2]), height = atoi(argv[3]);
    const long long timeout_ns = atoll(argv[4]) * 1000000LL;
    const size_t size = (size_t)(width > 0 ? width : 0) * (size_t)(height > 0 ? height : 0) * 3;
    unsigned char* reference = malloc(size + 1);
    FILE* in = fopen(argv[1], "rb");
    if (!reference || !in || size == 0 || fread(reference, 1, size + 1, in) != size) {
        fprintf(stderr, "window_probe: %s does not hold %dx%d RGB pixels\n", argv[1], width, height);
        return 2;
    }
    fclose(in);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors); /* the window may go away between calls */
    const long long start = now_ns(CLOCK_MONOTONIC);
    const int top = height * 3 / 4;
    Window window = 0;
    while (now_ns(CLOCK_MONOTONIC) - start < timeout_ns) {
        if (!window) window = find_window(display, DefaultRootWindow(display));
        XImage* image = window ? XGetImage(display, window, 0, top, (unsigned)width, (unsigned)(height - top),
                                           AllPlanes, ZPixmap)
                               : NULL;
        if (image) {
            long matching = 0, total = 0;
            for (int y = top; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned char* want = &reference[((size_t)y * (size_t)width + (size_t)x) * 3];
                    const unsigned long expected = (unsigned long)want[0] << 16 | (unsigned long)want[1] << 8 | want[2];
                    if (expected == 0) continue;
                    matching += (XGetPixel(image, x, y - top) & 0xFFFFFF) == expected;
                    ++total;
                }
            XDestroyImage(image);
            if (total > 0 && matching * 5 >= total * 4) {
                printf("%lld\n", now_ns(CLOCK_REALTIME));
                return 0;
            }
        }
        struct timespec pause = {0, 2000000};
        nanosleep(&pause, NULL);
    }
    printf("-1\n");
    return 1;
}
