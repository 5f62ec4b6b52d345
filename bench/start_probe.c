/* Starts a program RUNS times, one run after the other, and prints the
 * median wall-clock time of a run in milliseconds (CLOCK_MONOTONIC, from
 * the spawn to the end of the wait) and the median and largest peak
 * resident memory of a run in millions of bytes (the kernel's ru_maxrss
 * of the finished child). The program's output goes to /dev/null; a run
 * that fails stops the probe with its status. headless_start.sh builds and
 * runs it; it is C, not C++, so the benchmark binary's source list leaves
 * it out.
 *
 *   start_probe RUNS PROGRAM [ARGUMENT...]
 *
 * prints "WALL_MS RSS_MEDIAN_MB RSS_MAX_MB". */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count) {
    qsort(values, (size_t)count, sizeof *values, by_value);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
    if (argc < 3 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: start_probe RUNS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    double* wall = calloc((size_t)runs, sizeof *wall);
    double* rss = calloc((size_t)runs, sizeof *rss);
    if (!wall || !rss) return 2;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    double largest = 0;
    for (int run = 0; run < runs; ++run) {
        const double start = now_ms();
        pid_t child;
        if (posix_spawn(&child, argv[2], &quiet, NULL, argv + 2, environ) != 0) {
            perror(argv[2]);
            return 2;
        }
        int status = 0;
        struct rusage usage;
        if (wait4(child, &status, 0, &usage) != child) {
            perror("wait4");
            return 2;
        }
        wall[run] = now_ms() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fprintf(stderr, "start_probe: run %d of %s ended with status %d\n", run + 1, argv[2],
                    WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            return 1;
        }
        rss[run] = (double)usage.ru_maxrss * 1024 / 1e6;  /* ru_maxrss counts KiB */
        if (rss[run] > largest) largest = rss[run];
    }
    printf("%.2f %.2f %.2f\n", median(wall, runs), median(rss, runs), largest);
    return 0;
}
