#include "logic/actions.h"

#include <array>
#include <set>
#include <string>

#include "console/console.h"
#include "logic/actions_flow.h"
#include "logic/actions_picture.h"
#include "logic/actions_menu.h"
#include "logic/actions_input.h"
#include "logic/actions_sound.h"
#include "logic/actions_view.h"
#include "logic/actions_system.h"
#include "logic/actions_text.h"
#include "logic/command_table.h"

namespace korvel {

namespace {

// Names already reported as not available, so each is reported once.
std::set<std::string> reported_names;

// The handler of an action whose subsystem is not there yet.
template <int CODE>
void unavailable(const uint8_t*) {
    report_unavailable(action_command(CODE).name);
}

// Handlers parallel to the action table, in code order.
constexpr std::array<action_handler, ACTION_COUNT> ACTION_HANDLERS = {{
    nullptr,                    // 0 return
    act_increment,              // 1 increment
    act_decrement,              // 2 decrement
    act_assignn,                // 3 assignn
    act_assignv,                // 4 assignv
    act_addn,                   // 5 addn
    act_addv,                   // 6 addv
    act_subn,                   // 7 subn
    act_subv,                   // 8 subv
    act_lindirectv,             // 9 lindirectv
    act_rindirect,              // 10 rindirect
    act_lindirectn,             // 11 lindirectn
    act_set,                    // 12 set
    act_reset,                  // 13 reset
    act_toggle,                 // 14 toggle
    act_set_v,                  // 15 set.v
    act_reset_v,                // 16 reset.v
    act_toggle_v,               // 17 toggle.v
    act_new_room,               // 18 new.room
    act_new_room_v,             // 19 new.room.v
    act_load_logics,            // 20 load.logics
    act_load_logics_v,          // 21 load.logics.v
    act_call,                   // 22 call
    act_call_v,                 // 23 call.v
    act_load_pic,               // 24 load.pic
    act_draw_pic,               // 25 draw.pic
    act_show_pic,               // 26 show.pic
    act_discard_pic,            // 27 discard.pic
    act_overlay_pic,            // 28 overlay.pic
    act_show_pri_screen,        // 29 show.pri.screen
    unavailable<30>,            // 30 load.view
    unavailable<31>,            // 31 load.view.v
    unavailable<32>,            // 32 discard.view
    unavailable<33>,            // 33 animate.obj
    unavailable<34>,            // 34 unanimate.all
    unavailable<35>,            // 35 draw
    unavailable<36>,            // 36 erase
    unavailable<37>,            // 37 position
    unavailable<38>,            // 38 position.v
    unavailable<39>,            // 39 get.posn
    unavailable<40>,            // 40 reposition
    unavailable<41>,            // 41 set.view
    unavailable<42>,            // 42 set.view.v
    unavailable<43>,            // 43 set.loop
    unavailable<44>,            // 44 set.loop.v
    unavailable<45>,            // 45 fix.loop
    unavailable<46>,            // 46 release.loop
    unavailable<47>,            // 47 set.cel
    unavailable<48>,            // 48 set.cel.v
    unavailable<49>,            // 49 last.cel
    unavailable<50>,            // 50 current.cel
    unavailable<51>,            // 51 current.loop
    unavailable<52>,            // 52 current.view
    unavailable<53>,            // 53 number.of.loops
    unavailable<54>,            // 54 set.priority
    unavailable<55>,            // 55 set.priority.v
    unavailable<56>,            // 56 release.priority
    unavailable<57>,            // 57 get.priority
    unavailable<58>,            // 58 stop.update
    unavailable<59>,            // 59 start.update
    unavailable<60>,            // 60 force.update
    unavailable<61>,            // 61 ignore.horizon
    unavailable<62>,            // 62 observe.horizon
    unavailable<63>,            // 63 set.horizon
    unavailable<64>,            // 64 object.on.water
    unavailable<65>,            // 65 object.on.land
    unavailable<66>,            // 66 object.on.anything
    unavailable<67>,            // 67 ignore.objs
    unavailable<68>,            // 68 observe.objs
    unavailable<69>,            // 69 distance
    unavailable<70>,            // 70 stop.cycling
    unavailable<71>,            // 71 start.cycling
    unavailable<72>,            // 72 normal.cycle
    unavailable<73>,            // 73 end.of.loop
    unavailable<74>,            // 74 reverse.cycle
    unavailable<75>,            // 75 reverse.loop
    unavailable<76>,            // 76 cycle.time
    unavailable<77>,            // 77 stop.motion
    unavailable<78>,            // 78 start.motion
    unavailable<79>,            // 79 step.size
    unavailable<80>,            // 80 step.time
    unavailable<81>,            // 81 move.obj
    unavailable<82>,            // 82 move.obj.v
    unavailable<83>,            // 83 follow.ego
    unavailable<84>,            // 84 wander
    unavailable<85>,            // 85 normal.motion
    unavailable<86>,            // 86 set.dir
    unavailable<87>,            // 87 get.dir
    unavailable<88>,            // 88 ignore.blocks
    unavailable<89>,            // 89 observe.blocks
    unavailable<90>,            // 90 block
    unavailable<91>,            // 91 unblock
    unavailable<92>,            // 92 get
    unavailable<93>,            // 93 get.v
    unavailable<94>,            // 94 drop
    unavailable<95>,            // 95 put
    unavailable<96>,            // 96 put.v
    unavailable<97>,            // 97 get.room.v
    act_load_sound,             // 98 load.sound
    act_sound,                  // 99 sound
    act_stop_sound,             // 100 stop.sound
    act_print,                  // 101 print
    act_print_v,                // 102 print.v
    act_display,                // 103 display
    act_display_v,              // 104 display.v
    act_clear_lines,            // 105 clear.lines
    act_text_screen,            // 106 text.screen
    act_graphics,               // 107 graphics
    act_set_cursor_char,        // 108 set.cursor.char
    act_set_text_attribute,     // 109 set.text.attribute
    act_shake_screen,           // 110 shake.screen
    act_configure_screen,       // 111 configure.screen
    act_status_line_on,         // 112 status.line.on
    act_status_line_off,        // 113 status.line.off
    act_set_string,             // 114 set.string
    act_get_string,             // 115 get.string
    act_word_to_string,         // 116 word.to.string
    act_parse,                  // 117 parse
    act_get_num,                // 118 get.num
    act_prevent_input,          // 119 prevent.input
    act_accept_input,           // 120 accept.input
    act_set_key,                // 121 set.key
    act_add_to_pic,             // 122 add.to.pic
    act_add_to_pic_v,           // 123 add.to.pic.v
    act_status,                 // 124 status
    unavailable<125>,           // 125 save.game
    unavailable<126>,           // 126 restore.game
    act_init_disk,              // 127 init.disk
    act_restart_game,           // 128 restart.game
    act_show_obj,               // 129 show.obj
    act_random,                 // 130 random
    unavailable<131>,           // 131 program.control
    unavailable<132>,           // 132 player.control
    act_obj_status_v,           // 133 obj.status.v
    act_quit,                   // 134 quit
    act_show_mem,               // 135 show.mem
    act_pause,                  // 136 pause
    act_echo_line,              // 137 echo.line
    act_cancel_line,            // 138 cancel.line
    act_init_joy,               // 139 init.joy
    act_toggle_monitor,         // 140 toggle.monitor
    act_version,                // 141 version
    act_script_size,            // 142 script.size
    act_set_game_id,            // 143 set.game.id
    act_log,                    // 144 log
    act_set_scan_start,         // 145 set.scan.start
    act_reset_scan_start,       // 146 reset.scan.start
    unavailable<147>,           // 147 reposition.to
    unavailable<148>,           // 148 reposition.to.v
    act_trace_on,               // 149 trace.on
    act_trace_info,             // 150 trace.info
    act_print_at,               // 151 print.at
    act_print_at_v,             // 152 print.at.v
    unavailable<153>,           // 153 discard.view.v
    act_clear_text_rect,        // 154 clear.text.rect
    unavailable<155>,           // 155 set.upper.left
    act_set_menu,               // 156 set.menu
    act_set_menu_item,          // 157 set.menu.item
    act_submit_menu,            // 158 submit.menu
    act_enable_item,            // 159 enable.item
    act_disable_item,           // 160 disable.item
    act_menu_input,             // 161 menu.input
    act_show_obj_v,             // 162 show.obj.v
    act_open_dialogue,          // 163 open.dialogue
    act_close_dialogue,         // 164 close.dialogue
    act_mul_n,                  // 165 mul.n
    act_mul_v,                  // 166 mul.v
    act_div_n,                  // 167 div.n
    act_div_v,                  // 168 div.v
    act_close_window,           // 169 close.window
    act_set_simple,             // 170 set.simple
    act_push_script,            // 171 push.script
    act_pop_script,             // 172 pop.script
    act_hold_key,               // 173 hold.key
    unavailable<174>,           // 174 set.pri.base
    act_discard_sound,          // 175 discard.sound
    act_hide_mouse,             // 176 hide.mouse
    act_allow_menu,             // 177 allow.menu
    act_show_mouse,             // 178 show.mouse
    act_fence_mouse,            // 179 fence.mouse
    act_mouse_posn,             // 180 mouse.posn
    act_release_key,            // 181 release.key
    unavailable<182>,           // 182 adj.ego.move.to.xy
}};

}  // namespace

action_handler action_handler_for(int code) {
    return code >= 0 && code < ACTION_COUNT ? ACTION_HANDLERS[code] : nullptr;
}

void report_unavailable(const char* name) {
    if (reported_names.insert(name).second) console_print("%s: not available yet\n", name);
}

void reset_unavailable_reports() { reported_names.clear(); }

}  // namespace korvel
