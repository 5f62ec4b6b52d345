/*
 * Holds the process's one context and binds state and options to its records, so rebuilding it
 * happens in place.
 */
#include "core/context.h"

#include <memory>

namespace korvel {

namespace {

context the_context;

}  // namespace

game_state& state = the_context.game;
run_options& options = the_context.options;

context& ctx() { return the_context; }

void start_fresh_context() {
    std::destroy_at(&the_context);
    std::construct_at(&the_context);
}

}  // namespace korvel
