// The real games the benchmarks play: ../shared/games beside the project,
// unless the build names another folder (KORVEL_SHARED_GAMES).
#pragma once

#include <filesystem>

namespace korvel {

inline std::filesystem::path shared_games() { return KORVEL_SHARED_GAMES; }

}  // namespace korvel
