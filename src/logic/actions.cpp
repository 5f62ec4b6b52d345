#include "logic/actions.h"

#include <array>

#include "logic/actions_flow.h"
#include "logic/actions_input.h"
#include "logic/actions_menu.h"
#include "logic/actions_objects.h"
#include "logic/actions_picture.h"
#include "logic/actions_sound.h"
#include "logic/actions_system.h"
#include "logic/actions_text.h"
#include "logic/actions_view.h"
#include "logic/command_table.h"

namespace korvel {

namespace {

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
    act_load_view,              // 30 load.view
    act_load_view_v,            // 31 load.view.v
    act_discard_view,           // 32 discard.view
    act_animate_obj,            // 33 animate.obj
    act_unanimate_all,          // 34 unanimate.all
    act_draw,                   // 35 draw
    act_erase,                  // 36 erase
    act_position,               // 37 position
    act_position_v,             // 38 position.v
    act_get_posn,               // 39 get.posn
    act_reposition,             // 40 reposition
    act_set_view,               // 41 set.view
    act_set_view_v,             // 42 set.view.v
    act_set_loop,               // 43 set.loop
    act_set_loop_v,             // 44 set.loop.v
    act_fix_loop,               // 45 fix.loop
    act_release_loop,           // 46 release.loop
    act_set_cel,                // 47 set.cel
    act_set_cel_v,              // 48 set.cel.v
    act_last_cel,               // 49 last.cel
    act_current_cel,            // 50 current.cel
    act_current_loop,           // 51 current.loop
    act_current_view,           // 52 current.view
    act_number_of_loops,        // 53 number.of.loops
    act_set_priority,           // 54 set.priority
    act_set_priority_v,         // 55 set.priority.v
    act_release_priority,       // 56 release.priority
    act_get_priority,           // 57 get.priority
    act_stop_update,            // 58 stop.update
    act_start_update,           // 59 start.update
    act_force_update,           // 60 force.update
    act_ignore_horizon,         // 61 ignore.horizon
    act_observe_horizon,        // 62 observe.horizon
    act_set_horizon,            // 63 set.horizon
    act_object_on_water,        // 64 object.on.water
    act_object_on_land,         // 65 object.on.land
    act_object_on_anything,     // 66 object.on.anything
    act_ignore_objs,            // 67 ignore.objs
    act_observe_objs,           // 68 observe.objs
    act_distance,               // 69 distance
    act_stop_cycling,           // 70 stop.cycling
    act_start_cycling,          // 71 start.cycling
    act_normal_cycle,           // 72 normal.cycle
    act_end_of_loop,            // 73 end.of.loop
    act_reverse_cycle,          // 74 reverse.cycle
    act_reverse_loop,           // 75 reverse.loop
    act_cycle_time,             // 76 cycle.time
    act_stop_motion,            // 77 stop.motion
    act_start_motion,           // 78 start.motion
    act_step_size,              // 79 step.size
    act_step_time,              // 80 step.time
    act_move_obj,               // 81 move.obj
    act_move_obj_v,             // 82 move.obj.v
    act_follow_ego,             // 83 follow.ego
    act_wander,                 // 84 wander
    act_normal_motion,          // 85 normal.motion
    act_set_dir,                // 86 set.dir
    act_get_dir,                // 87 get.dir
    act_ignore_blocks,          // 88 ignore.blocks
    act_observe_blocks,         // 89 observe.blocks
    act_block,                  // 90 block
    act_unblock,                // 91 unblock
    act_get,                    // 92 get
    act_get_v,                  // 93 get.v
    act_drop,                   // 94 drop
    act_put,                    // 95 put
    act_put_v,                  // 96 put.v
    act_get_room_v,             // 97 get.room.v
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
    act_save_game,              // 125 save.game
    act_restore_game,           // 126 restore.game
    act_init_disk,              // 127 init.disk
    act_restart_game,           // 128 restart.game
    act_show_obj,               // 129 show.obj
    act_random,                 // 130 random
    act_program_control,        // 131 program.control
    act_player_control,         // 132 player.control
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
    act_reposition_to,          // 147 reposition.to
    act_reposition_to_v,        // 148 reposition.to.v
    act_trace_on,               // 149 trace.on
    act_trace_info,             // 150 trace.info
    act_print_at,               // 151 print.at
    act_print_at_v,             // 152 print.at.v
    act_discard_view_v,         // 153 discard.view.v
    act_clear_text_rect,        // 154 clear.text.rect
    act_set_upper_left,         // 155 set.upper.left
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
    act_set_pri_base,           // 174 set.pri.base
    act_discard_sound,          // 175 discard.sound
    act_hide_mouse,             // 176 hide.mouse
    act_allow_menu,             // 177 allow.menu
    act_show_mouse,             // 178 show.mouse
    act_fence_mouse,            // 179 fence.mouse
    act_mouse_posn,             // 180 mouse.posn
    act_release_key,            // 181 release.key
    act_adj_ego_move_to_xy,     // 182 adj.ego.move.to.xy
}};

}  // namespace

action_handler action_handler_for(int code) {
    return code >= 0 && code < ACTION_COUNT ? ACTION_HANDLERS[code] : nullptr;
}

}  // namespace korvel
