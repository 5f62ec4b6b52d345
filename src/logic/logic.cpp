#include "logic/logic.h"

#include <algorithm>
#include <cstring>

#include "core/bytes.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/status.h"
#include "logic/source_map.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// What a message with a zero offset, or one that can't be read, points at.
const char EMPTY_TEXT[] = "";

// Where the message section lies and how big the tables claim it is.
struct message_section {
    size_t start = 0;  // L + 3, the base of the text offsets
    int count = 0;     // N
    size_t texts = 0;  // first enciphered byte, L + 5 + 2N
    size_t extent = 0; // T
};

// Where the message section lies by the layout's own numbers; count stays 0
// when the code length or the message header run past the data.
message_section section_of(const byte_view& view) {
    const size_t code_length = view.le16(0);
    message_section section;
    if (view.size() < 2 || code_length + 2 > view.size()) return section;
    section.start = code_length + 3;
    if (!view.has(code_length + 2, 3)) return section;
    section.count = int(view.u8(code_length + 2));
    section.extent = view.le16(code_length + 3);
    section.texts = section.start + 2 + 2 * size_t(section.count);
    return section;
}

// Reads L and the message header; a code length past the data ends the code
// at the end of the data and leaves the logic without messages.
message_section read_layout(int n, agi_logic& logic, const byte_view& view) {
    const size_t length = view.size();
    const size_t code_length = view.le16(0);
    if (length < 2 || code_length + 2 > length) {
        console_print("Logic %d: code length %zu at offset 0000 runs past the end of its %zu bytes\n",
                      n, code_length, length);
        logic.code_end = int32_t(std::max<size_t>(length, 2));
        return {};
    }
    logic.code_end = int32_t(code_length + 2);
    if (!view.has(code_length + 2, 3))
        console_print("Logic %d: message header at offset %04zx runs past the end of its data\n", n,
                      code_length + 2);
    return section_of(view);
}

// Deciphers the text block in place, never past the end of the data. The
// games' own extent runs two bytes past their last text, so clipping it to
// the data is the normal case; a text cut off by it is reported below.
void decipher_texts(uint8_t* data, const message_section& section, size_t length) {
    if (section.count == 0 || section.texts >= length || section.extent < 2 * size_t(section.count)) return;
    const size_t wanted = section.extent - 2 * size_t(section.count);
    decrypt_text(data + section.texts, std::min(wanted, length - section.texts));
}

// The text of one offset table entry; an entry beyond the data, or one that
// leads outside the data or to a text not ended inside it, reads as empty.
const char* text_at(int n, int m, const agi_logic& logic, const message_section& section,
                    const byte_view& view) {
    const size_t entry_pos = section.start + 2 + 2 * size_t(m - 1);
    if (!view.has(entry_pos, 2)) return EMPTY_TEXT;  // reported once for the whole table
    const size_t entry = view.le16(entry_pos);
    if (entry == 0) return EMPTY_TEXT;
    const size_t pos = section.start + entry;
    const uint8_t* begin = logic.data.data();
    if (pos >= view.size() || std::memchr(begin + pos, 0, view.size() - pos) == nullptr) {
        console_print("Logic %d: message %d at offset %04zx is not inside its data\n", n, m, pos);
        return EMPTY_TEXT;
    }
    return reinterpret_cast<const char*>(begin + pos);
}

}  // namespace

int decode_logic(int n) {
    if (n < 0 || n > 255) {
        console_print("Logic %d: no such logic\n", n);
        return STATUS_RESOURCE;
    }
    agi_logic& logic = state.logics[n];
    const byte_view view = resource_data(logic.data);
    const size_t length = view.size();
    check_mapped_logic(n, logic.data.data(), length);
    const message_section section = read_layout(n, logic, view);
    if ((state.dir_logic[n].entry_flags & ENTRY_EXPANDED) == 0) decipher_texts(logic.data.data(), section, length);
    logic.num_texts = section.count;
    logic.scan_start = 2;
    logic.ip = 2;
    logic.texts.assign(size_t(section.count) + 1, nullptr);
    if (section.count > 0 && !view.has(section.start + 2, 2 * size_t(section.count)))
        console_print("Logic %d: offsets of %d messages at %04zx run past the end of its data\n", n,
                      section.count, section.start + 2);
    for (int m = 1; m <= section.count; ++m) logic.texts[m - 1] = text_at(n, m, logic, section, view);
    state.dir_logic[n].entry_flags |= ENTRY_LOADED;
    return STATUS_OK;
}

void unload_logic(int n) {
    if (n < 0 || n > 255) return;
    agi_logic& logic = state.logics[n];
    dir_entry& entry = state.dir_logic[n];
    if (entry.entry_flags & ENTRY_LOADED) {
        logic.data = resource_buffer{};
        logic.texts.clear();
        logic.num_texts = 0;
        logic.code_end = 0;
        entry.entry_flags &= uint8_t(~ENTRY_LOADED);
    }
    logic.scan_start = 2;
    logic.ip = 2;
}

void decipher_logic_texts(uint8_t* data, size_t length) {
    decipher_texts(data, section_of(byte_view(data, length)), length);
}

byte_view code_view(const agi_logic& logic) {
    const size_t end = size_t(std::max(logic.code_end, 0));
    return byte_view(logic.data.data(), std::min(end, resource_data(logic.data).size()));
}

}  // namespace korvel
