// Handlers of the text, window, screen, string and input-mode actions.
// Private to the logic subsystem: the handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

void act_print(const uint8_t* args);
// args[0] is the number of a variable that holds the message number.
void act_print_v(const uint8_t* args);
// Arguments: row, column, message number.
void act_display(const uint8_t* args);
void act_display_v(const uint8_t* args);
void act_clear_lines(const uint8_t* args);
void act_text_screen(const uint8_t* args);
void act_graphics(const uint8_t* args);
void act_set_cursor_char(const uint8_t* args);
void act_set_text_attribute(const uint8_t* args);
void act_shake_screen(const uint8_t* args);
void act_configure_screen(const uint8_t* args);
void act_status_line_on(const uint8_t* args);
void act_status_line_off(const uint8_t* args);
void act_set_string(const uint8_t* args);
// Arguments: game string number, then the index of a parsed word, counted from 0.
void act_word_to_string(const uint8_t* args);
void act_parse(const uint8_t* args);
void act_prevent_input(const uint8_t* args);
void act_accept_input(const uint8_t* args);
void act_echo_line(const uint8_t* args);
void act_cancel_line(const uint8_t* args);
void act_toggle_monitor(const uint8_t* args);
void act_print_at(const uint8_t* args);
// Arguments as for act_print_at: message, row, column, width. Only the message number comes from a
// variable.
void act_print_at_v(const uint8_t* args);
// Arguments: top row, left column, bottom row, right column, colour; 0 fills with black, any other
// colour with white.
void act_clear_text_rect(const uint8_t* args);
void act_open_dialogue(const uint8_t* args);
void act_close_dialogue(const uint8_t* args);
void act_close_window(const uint8_t* args);

}  // namespace korvel
