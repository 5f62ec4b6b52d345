#include "objects/path_search.h"

#include <algorithm>
#include <cstdlib>
#include <queue>

#include "core/game_state.h"
#include "core/screen_size.h"
#include "objects/update.h"

namespace korvel {

namespace {

constexpr int CELLS = GAME_WIDTH * GAME_HEIGHT;
constexpr int STRAIGHT_COST = 10;  // a step along one axis
constexpr int DIAGONAL_COST = 14;  // a step along both: about 10 x sqrt(2)
constexpr int NONE = -1;

// The eight directions of a step, in direction order (up, up-right, ... up-left).
constexpr int STEP_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int STEP_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The search's state for one request: each position's cost so far and the
// position it was reached from, indexed by row x 160 + column.
struct search_state {
    const path_request& request;
    bool water_ok = false;
    bool signal_ok = false;
    bool start_in_block = false;
    std::vector<int> cost = std::vector<int>(CELLS, NONE);
    std::vector<int> from = std::vector<int>(CELLS, NONE);
    std::vector<bool> done = std::vector<bool>(CELLS, false);
};

int cell(int x, int y) { return y * GAME_WIDTH + x; }

bool in_block(int x, int y) {
    return state.block_x1 < x && x < state.block_x2 && state.block_y1 < y && y < state.block_y2;
}

// What lies under a baseline: whether it holds water, or a signal line.
struct baseline_ground {
    bool water = false;
    bool signal = false;
};

baseline_ground ground_under(path_point at, int width) {
    baseline_ground found;
    for (int x = at.x; x < at.x + width; ++x) {
        const int ground = ground_at(x, at.y);
        found.water = found.water || ground == GROUND_WATER;
        found.signal = found.signal || ground == GROUND_SIGNAL;
    }
    return found;
}

bool open(const search_state& s, int x, int y) {
    const path_request& r = s.request;
    if (x < 1 || x + r.width > GAME_WIDTH || y - r.height + 1 < 0 || y >= GAME_HEIGHT) return false;
    if (!r.ignore_horizon && y <= state.horizon) return false;
    if (state.block_on && !r.ignore_blocks && in_block(x, y) != s.start_in_block) return false;
    for (int column = x; column < x + r.width; ++column) {
        switch (ground_at(column, y)) {
        case GROUND_NONE: return false;
        case GROUND_BLOCK:
            if (!r.ignore_blocks) return false;
            break;
        case GROUND_SIGNAL:
            if (!s.signal_ok) return false;
            break;
        case GROUND_WATER:
            if (!s.water_ok) return false;
            break;
        default: break;
        }
    }
    return true;
}

// Where a straight walk ends: within a step of the target on both axes.
bool arrived(const path_request& r, int x, int y) {
    return std::abs(r.target.x - x) < r.step && std::abs(r.target.y - y) < r.step;
}

// Octile distance in steps, never more than the cost still to pay.
int estimate(const path_request& r, int x, int y) {
    const int dx = std::max(0, std::abs(r.target.x - x) - (r.step - 1)) / r.step;
    const int dy = std::max(0, std::abs(r.target.y - y) - (r.step - 1)) / r.step;
    return STRAIGHT_COST * std::max(dx, dy) + (DIAGONAL_COST - STRAIGHT_COST) * std::min(dx, dy);
}

// The positions from the start to the end, keeping those where the
// direction turns and the end, which the target follows: from there the
// straight walk's own rule arrives at once.
std::vector<path_point> corners(const search_state& s, int end) {
    std::vector<path_point> way;
    for (int at = end; at != NONE; at = s.from[size_t(at)]) way.push_back({at % GAME_WIDTH, at / GAME_WIDTH});
    std::reverse(way.begin(), way.end());
    std::vector<path_point> kept;
    for (size_t i = 1; i + 1 < way.size(); ++i) {
        const bool same_x = (way[i].x - way[i - 1].x) == (way[i + 1].x - way[i].x);
        const bool same_y = (way[i].y - way[i - 1].y) == (way[i + 1].y - way[i].y);
        if (!same_x || !same_y) kept.push_back(way[i]);
    }
    if (way.back() != s.request.target) kept.push_back(way.back());
    kept.push_back(s.request.target);
    return kept;
}

}  // namespace

std::vector<path_point> find_path(const path_request& request) {
    const path_request& r = request;
    if (r.step < 1 || r.width < 1 || r.start.x < 0 || r.start.x >= GAME_WIDTH || r.start.y < 0 ||
        r.start.y >= GAME_HEIGHT || arrived(r, r.start.x, r.start.y))
        return {};
    search_state s{request};
    const baseline_ground at_target = ground_under(r.target, r.width);
    s.water_ok = at_target.water;
    s.signal_ok = at_target.signal;
    s.start_in_block = in_block(r.start.x, r.start.y);

    using entry = std::pair<int, int>;  // estimated total cost, cell
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> frontier;
    const int start = cell(r.start.x, r.start.y);
    s.cost[size_t(start)] = 0;
    frontier.push({estimate(r, r.start.x, r.start.y), start});
    while (!frontier.empty()) {
        const int at = frontier.top().second;
        frontier.pop();
        if (s.done[size_t(at)]) continue;
        s.done[size_t(at)] = true;
        const int x = at % GAME_WIDTH, y = at / GAME_WIDTH;
        if (arrived(r, x, y)) return corners(s, at);
        for (int d = 0; d < 8; ++d) {
            const int nx = x + STEP_DX[d] * r.step, ny = y + STEP_DY[d] * r.step;
            if (!open(s, nx, ny)) continue;
            const int next = cell(nx, ny);
            const int cost = s.cost[size_t(at)] + (STEP_DX[d] && STEP_DY[d] ? DIAGONAL_COST : STRAIGHT_COST);
            if (s.done[size_t(next)] || (s.cost[size_t(next)] != NONE && s.cost[size_t(next)] <= cost)) continue;
            s.cost[size_t(next)] = cost;
            s.from[size_t(next)] = at;
            frontier.push({cost + estimate(r, nx, ny), next});
        }
    }
    return {};
}

}  // namespace korvel
