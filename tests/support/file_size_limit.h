// A disk that fills up, inside the test process: while a file_size_limit
// lives, no file may grow past its limit; writes past it fail with EFBIG
// instead of raising SIGXFSZ, as they would fail with ENOSPC on a full disk.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace korvel::test {

class file_size_limit {
public:
    explicit file_size_limit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_limit);
        old_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small = {limit, old_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit old_limit{};
    void (*old_handler)(int) = nullptr;
};

}  // namespace korvel::test
