// The eighteen test commands of IF conditions, each given the argument bytes
// behind its code. Private to the logic subsystem: the command table refers
// to them.
#pragma once

#include <cstdint>

namespace korvel {

int test_equaln(const uint8_t* args);
int test_equalv(const uint8_t* args);
int test_lessn(const uint8_t* args);
int test_lessv(const uint8_t* args);
int test_greatern(const uint8_t* args);
int test_greaterv(const uint8_t* args);
int test_isset(const uint8_t* args);
int test_issetv(const uint8_t* args);
int test_has(const uint8_t* args);
int test_obj_in_room(const uint8_t* args);
int test_posn(const uint8_t* args);
int test_obj_in_box(const uint8_t* args);
int test_center_posn(const uint8_t* args);
int test_right_posn(const uint8_t* args);
int test_controller(const uint8_t* args);
int test_have_key(const uint8_t* args);
int test_said(const uint8_t* args);
int test_compare_strings(const uint8_t* args);

}  // namespace korvel
