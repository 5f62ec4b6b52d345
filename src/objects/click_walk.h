// Ego's walk to a click, or to the point adj.ego.move.to.xy walks to: with
// ClickWalk=around (the default) it follows a way around what stands in
// between (path_search.h), one straight stretch after another, each walked
// as the straight walk walks: the game sees ego's direction change at each
// corner, its motion stay normal and the mouse-walk flag stay set, as on
// any straight walk. Without a way, or with ClickWalk=straight, ego heads
// straight for the point, as it always did.
#pragma once

#include <string_view>

#include "objects/path_search.h"

namespace korvel {

// The style of a settings name ("straight" or "around"); false for another.
bool click_walk_named(std::string_view name, click_walk_style& style);
void set_click_walk_style(click_walk_style style);
click_walk_style current_click_walk_style();

// A click walk has begun (ego's target is set): plans its way.
void plan_click_walk();
// Drops the way: the room or the whole game changed under it.
void forget_click_walk();
// Where ego heads now: the next corner of the way, else ego's target.
path_point click_walk_aim();
// The corners still ahead, the target last; empty on a straight walk.
std::vector<path_point> click_walk_corners();

}  // namespace korvel
