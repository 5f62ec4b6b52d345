/*
 * Makes view resources from readable rows or from a crafted layout, and installs them in the
 * shared game state. pixel_cel supplies cels for either builder, and install_view takes the
 * finished bytes, pads them and decodes them.
 */
#include "support/view_builder.h"

#include "core/game_state.h"
#include "graphics/view.h"

namespace korvel::test {

namespace {

void put_le16(bytes& out, size_t at, size_t value) {
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t(value >> 8);
}

}  // namespace

cel_plan pixel_cel(const std::vector<std::string>& rows, uint8_t header) {
    // The first row sets the width for the whole cel, so the rows should be equally long.
    cel_plan cel{uint8_t(rows.empty() ? 0 : rows[0].size()), uint8_t(rows.size()), header, {}};
    const uint8_t transparent = header & 15;
    for (const std::string& row : rows) {
        std::vector<uint8_t> colours;
        for (const char c : row) colours.push_back(c == '.' ? transparent : uint8_t(std::stoi(std::string(1, c), nullptr, 16)));
        make::append_runs(cel.runs, colours, transparent);
    }
    return cel;
}

bytes build_view(const view_plan& plan) { return make::encode_view(plan); }

bytes one_cel_everywhere(int loops, int cels, const cel_plan& cel) {
    // The loop follows the 5-byte header and the loop table, and the cel follows the loop's own
    // table. Two loops of three cels give loop_at 9 and cel_at 16.
    const size_t loop_at = 5 + 2 * size_t(loops), cel_at = loop_at + 1 + 2 * size_t(cels);
    bytes out(cel_at, 0);
    out[2] = uint8_t(loops);
    for (int i = 0; i < loops; ++i) put_le16(out, 5 + 2 * size_t(i), loop_at);
    out[loop_at] = uint8_t(cels);
    // Cel offsets count from the loop, not from the view: 16 - 9 = 7 in that example.
    for (int j = 0; j < cels; ++j) put_le16(out, loop_at + 1 + 2 * size_t(j), cel_at - loop_at);
    out.insert(out.end(), {cel.width, cel.height, cel.header});
    out.insert(out.end(), cel.runs.begin(), cel.runs.end());
    return out;
}

int install_view(int n, bytes data) {
    data.resize(data.size() + RESOURCE_PADDING, 0);
    state.views[size_t(n)] = agi_view{};
    state.views[size_t(n)].resource = std::move(data);
    state.dir_view[size_t(n)].entry_flags |= ENTRY_LOADED;
    return decode_view(n);
}

}  // namespace korvel::test
