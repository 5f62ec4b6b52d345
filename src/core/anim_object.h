// The animated object record and its flag bits; entry 0 is ego.
#pragma once

#include <cstdint>

namespace korvel {

// Declared only by name, since the record holds nothing but pointers to these types; code that
// follows such a pointer must include the full definition.
struct agi_view;
struct view_loop;
struct view_cel;
struct sprite_node;

constexpr int MAX_OBJECTS = 64;

// The sixteen masks take one bit each and fill the 16-bit flags field, so they combine with |
// without overlapping: OBJ_UPDATING | OBJ_CYCLING is 0x0030. Another flag would need a wider
// field.
constexpr uint16_t OBJ_DRAWN = 0x0001;
constexpr uint16_t OBJ_IGNORE_BLOCKS = 0x0002;
constexpr uint16_t OBJ_FIXED_PRIORITY = 0x0004;
constexpr uint16_t OBJ_IGNORE_HORIZON = 0x0008;
constexpr uint16_t OBJ_UPDATING = 0x0010;
constexpr uint16_t OBJ_CYCLING = 0x0020;
constexpr uint16_t OBJ_ANIMATED = 0x0040;
constexpr uint16_t OBJ_BLOCKED = 0x0080;
constexpr uint16_t OBJ_WATER_ONLY = 0x0100;
constexpr uint16_t OBJ_IGNORE_OBJECTS = 0x0200;
constexpr uint16_t OBJ_REPOSITIONED = 0x0400;
constexpr uint16_t OBJ_LAND_ONLY = 0x0800;
constexpr uint16_t OBJ_SKIP_CEL = 0x1000;
constexpr uint16_t OBJ_FIXED_LOOP = 0x2000;
constexpr uint16_t OBJ_STILL = 0x4000;
constexpr uint16_t OBJ_MOUSE_TARGET = 0x8000;

// follow_escape before a follower's first step.
constexpr uint8_t FOLLOW_FIRST_STEP = 255;

enum motion_kind : uint8_t { MOTION_NORMAL = 0, MOTION_WANDER = 1, MOTION_FOLLOW = 2, MOTION_MOVE_TO = 3 };
enum cycle_kind : uint8_t { CYCLE_NORMAL = 0, CYCLE_END_OF_LOOP = 1, CYCLE_REVERSE_LOOP = 2, CYCLE_REVERSE = 3 };

struct anim_object {
    uint8_t step_time = 0;
    uint8_t step_count = 0;
    uint8_t number = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t view_number = 0;
    agi_view* view_data = nullptr;
    uint8_t loop_number = 0;
    uint8_t num_loops = 0;
    view_loop* loop_data = nullptr;
    uint8_t cel_number = 0;
    uint8_t num_cels = 0;
    view_cel* cel_data = nullptr;
    view_cel* prev_cel_data = nullptr;
    int16_t prev_x = 0;
    int16_t prev_y = 0;
    sprite_node* sprite = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    uint8_t step_size = 0;
    uint8_t cycle_time = 0;
    uint8_t cycle_count = 0;
    uint8_t direction = 0;
    uint8_t motion = MOTION_NORMAL;
    uint8_t cycle = CYCLE_NORMAL;
    uint8_t priority = 0;
    uint16_t flags = 0;
    // Four bytes the motion or the cycle keeps its own values in; saved games
    // store them as param_a..param_d. Each name below says who uses it.
    union {
        uint8_t param_a = 0;
        uint8_t wander_steps;     // wander: steps left in the current direction
        uint8_t follow_distance;  // follow.ego: the distance to ego at which it stops
        uint8_t target_x;         // move.obj and a mouse walk: the target column
        uint8_t loop_done_flag;   // end.of.loop, reverse.loop: the flag set at the loop's end
    };
    union {
        uint8_t param_b = 0;
        uint8_t follow_done_flag;  // follow.ego: the flag set on arrival
        uint8_t target_y;          // move.obj and a mouse walk: the target row
    };
    union {
        uint8_t param_c = 0;
        uint8_t follow_escape;    // follow.ego: distance left on a random escape; FOLLOW_FIRST_STEP before the first
        uint8_t saved_step_size;  // move.obj: the step size put back on arrival
    };
    union {
        uint8_t param_d = 0;
        uint8_t move_done_flag;  // move.obj: the flag set on arrival
    };
};

// Animated, updating and drawn: an object that moves and cycles each cycle.
constexpr uint16_t ACTIVE_BITS = OBJ_ANIMATED | OBJ_UPDATING | OBJ_DRAWN;

inline bool is_active(const anim_object& o) { return (o.flags & ACTIVE_BITS) == ACTIVE_BITS; }

}  // namespace korvel
