// korvel --render-picture: decodes pictures of a game into PNG files.
#pragma once

namespace korvel {

// Runs the tool as `launch` asks; returns the exit status.
int run_render_tool();

}  // namespace korvel
