// Why the run is ending badly, and whether that was said (failure.h).
#pragma once

#include <string>

namespace korvel {

struct failure_record {
    std::string cause;
    bool reported = false;
};

}  // namespace korvel
