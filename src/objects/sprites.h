// The sprite lists: the animated objects drawn into pic_buffer and
// hires_buffer over the room picture, each with the picture pixels it
// covers saved so it can be taken off again.
//
// updating_list holds the objects redrawn every cycle, static_list those
// standing still. Both run from back to front (smallest sort key first).
// Lists are erased in the order updating, static and drawn in the order
// static, updating, so the saved backgrounds nest.
#pragma once

#include <cstdint>
#include <vector>

#include "core/anim_object.h"
#include "core/objects_record.h"
#include "core/resource_records.h"

namespace korvel {

// Both lists at once, in that order: off the picture, onto it again, and
// onto the screen.
void erase_all_sprites();
void draw_all_sprites();
void show_all_sprites();

void erase_updating();
void erase_static();
void draw_updating();
void draw_static();
void show_updating();
void show_static();

// The nodes of the lists as last drawn, back to front; empty once erased.
const std::vector<sprite_node>& updating_list();
const std::vector<sprite_node>& static_list();

// Draws the cel with its top left at (x, y) into pic_buffer (and into
// hires_buffer when hires_mode is on), pixel by pixel behind whatever has
// a higher priority. Returns true when not a single pixel was drawn.
bool draw_cel(int x, int y, int priority, const view_cel* cel);
// Copies a play-area rectangle into the frame and refreshes it.
void show_play_rect(int x1, int y1, int x2, int y2);
// Paints a cel into the picture for good (add.to.pic), with a control box
// of priority margin (0..3) around its base. False, with nothing painted,
// for a view that is not loaded, or a loop or cel it lacks.
bool add_to_picture(int view, int loop, int cel, int x, int y, int priority, int margin);
// show.obj's preview: loads the view and draws its first cel centred low
// over the picture, with what it covers saved in preview; the view, or null
// (nothing drawn) when it has no cel.
const agi_view* show_view_preview(int view, sprite_node& preview);
// Puts back what the preview covered.
void remove_view_preview(const sprite_node& preview);

// start.update and stop.update: the object moves to the updating or the
// static list.
void start_update(anim_object& object);
void stop_update(anim_object& object);

}  // namespace korvel
