#include "driver/program.h"

#include <cstdlib>

namespace korvel {
// Placeholder: the driver is being written.
resource_loader* current_loader = nullptr;
int run_program() { return 0; }
int detect_game(const std::string*) { return 3; }
int load_game() { return 0; }
int unload_game() { return 0; }
void unload_all_resources() {}
int load_resource(int, int) { return 6; }
int unload_resource(int, int) { return 0; }
void end_program(int status) { std::exit(status); }
void reset_process_state() {}
}  // namespace korvel
