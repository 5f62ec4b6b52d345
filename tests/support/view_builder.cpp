#include "support/view_builder.h"

#include "core/game_state.h"
#include "graphics/view.h"

namespace korvel::test {

namespace {

void put_le16(bytes& out, size_t at, size_t value) {
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t(value >> 8);
}

void append_runs(bytes& out, const std::string& row, uint8_t transparent) {
    size_t end = row.size();
    while (end > 0 && row[end - 1] == '.') --end;
    for (size_t i = 0; i < end;) {
        const uint8_t colour = row[i] == '.' ? transparent : uint8_t(std::stoi(row.substr(i, 1), nullptr, 16));
        size_t run = 1;
        while (i + run < end && run < 15 && row[i + run] == row[i]) ++run;
        out.push_back(uint8_t(colour << 4 | run));
        i += run;
    }
    out.push_back(0);
}

}  // namespace

cel_plan pixel_cel(const std::vector<std::string>& rows, uint8_t header) {
    cel_plan cel{uint8_t(rows.empty() ? 0 : rows[0].size()), uint8_t(rows.size()), header, {}};
    for (const std::string& row : rows) append_runs(cel.runs, row, header & 15);
    return cel;
}

// Layout: header and loop table, the loops' cel tables, the cels, the description.
bytes build_view(const view_plan& plan) {
    bytes out(5 + 2 * plan.loops.size(), 0);
    out[2] = uint8_t(plan.loops.size());
    std::vector<size_t> loop_at;
    for (size_t i = 0; i < plan.loops.size(); ++i) {
        loop_at.push_back(out.size());
        put_le16(out, 5 + 2 * i, out.size());
        out.push_back(uint8_t(plan.loops[i].size()));
        out.resize(out.size() + 2 * plan.loops[i].size(), 0);
    }
    std::vector<size_t> cel_at;
    for (const cel_plan& cel : plan.cels) {
        cel_at.push_back(out.size());
        out.insert(out.end(), {cel.width, cel.height, cel.header});
        out.insert(out.end(), cel.runs.begin(), cel.runs.end());
    }
    for (size_t i = 0; i < plan.loops.size(); ++i)
        for (size_t j = 0; j < plan.loops[i].size(); ++j)
            put_le16(out, loop_at[i] + 1 + 2 * j, cel_at[size_t(plan.loops[i][j])] - loop_at[i]);
    if (!plan.description.empty()) {
        put_le16(out, 3, out.size());
        out.insert(out.end(), plan.description.begin(), plan.description.end());
        out.push_back(0);
    }
    return out;
}

bytes one_cel_everywhere(int loops, int cels, const cel_plan& cel) {
    const size_t loop_at = 5 + 2 * size_t(loops), cel_at = loop_at + 1 + 2 * size_t(cels);
    bytes out(cel_at, 0);
    out[2] = uint8_t(loops);
    for (int i = 0; i < loops; ++i) put_le16(out, 5 + 2 * size_t(i), loop_at);
    out[loop_at] = uint8_t(cels);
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
