#include "objects/click_walk.h"

#include <algorithm>

#include "core/anim_object.h"
#include "core/context.h"
#include "core/game_state.h"
#include "core/reserved.h"
#include "objects/motion.h"
#include "objects/update.h"

namespace korvel {

namespace {

click_walk_record& walk() { return ctx().click_walk; }

anim_object& ego() { return state.anim_objects[EGO]; }

// The widest and tallest cels of ego's view: the loop changes as ego turns,
// and the way must suit every one.
path_point largest_cel(const anim_object& e) {
    path_point size{e.width, e.height};
    if (!e.view_data) return size;
    for (const view_loop& loop : e.view_data->loops)
        for (const view_cel& cel : loop.cels) size = {std::max<int>(size.x, cel.cel_width), std::max<int>(size.y, cel.cel_height)};
    return size;
}

// The way stays good while ego walks to the target it was planned for.
bool following() {
    const anim_object& e = ego();
    return !walk().corners.empty() && (e.flags & OBJ_MOUSE_TARGET) &&
           walk().target == path_point{e.target_x, e.target_y};
}

}  // namespace

bool click_walk_named(std::string_view name, click_walk_style& style) {
    if (name == "straight") style = click_walk_style::straight;
    else if (name == "around") style = click_walk_style::around;
    else return false;
    return true;
}

void set_click_walk_style(click_walk_style style) { walk().style = style; }

click_walk_style current_click_walk_style() { return walk().style; }

void plan_click_walk() {
    forget_click_walk();
    const anim_object& e = ego();
    // A click outside the play area, or an ego that walks over everything,
    // has no use for a way.
    const bool walks_anywhere = (e.flags & OBJ_FIXED_PRIORITY) && e.priority == FREE_PRIORITY;
    if (walk().style != click_walk_style::around || e.target_y >= GAME_HEIGHT || walks_anywhere) return;
    path_request request;
    request.start = {e.x, e.y};
    request.target = {e.target_x, e.target_y};
    request.step = e.step_size;
    request.ignore_horizon = (e.flags & OBJ_IGNORE_HORIZON) != 0;
    request.ignore_blocks = (e.flags & OBJ_IGNORE_BLOCKS) != 0;
    const path_point largest = largest_cel(e);
    request.width = largest.x;
    request.height = largest.y;
    walk().corners = find_path(request);
    // A narrower ego may still find a way where its widest cel does not.
    if (walk().corners.empty() && (largest.x != e.width || largest.y != e.height)) {
        request.width = std::max<int>(1, e.width);
        request.height = std::max<int>(1, e.height);
        walk().corners = find_path(request);
    }
    walk().target = request.target;
}

void forget_click_walk() {
    walk().corners.clear();
    walk().next = 0;
}

path_point click_walk_aim() {
    anim_object& e = ego();
    if (!following()) {
        forget_click_walk();
        return {e.target_x, e.target_y};
    }
    while (walk().next + 1 < walk().corners.size() &&
           direction_to(e.x, e.y, walk().corners[walk().next].x, walk().corners[walk().next].y, e.step_size) == 0)
        ++walk().next;
    return walk().corners[walk().next];
}

std::vector<path_point> click_walk_corners() {
    if (!following()) return {};
    return {walk().corners.begin() + std::ptrdiff_t(walk().next), walk().corners.end()};
}

}  // namespace korvel
