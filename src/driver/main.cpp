#include "driver/program.h"

int main() { return korvel::run_program(); }
