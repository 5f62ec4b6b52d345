#include "resources/objects_file.h"

#include <cstdio>

#include "core/bytes.h"
#include "core/context.h"
#include "core/failure.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/status.h"
#include "resources/file_lookup.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr size_t MAX_ITEMS = 255;
// Nothing shows more of a name than a message holds, so a longer name is
// cut there: 255 items whose names run on through a large file would
// otherwise each keep a copy of the rest of it.
constexpr size_t MAX_NAME_LENGTH = MAX_LEN - 1;

std::vector<inv_item>& inv_items() { return ctx().resources.inv_items; }

bool item_exists(int i) {
    if (i >= 0 && size_t(i) < inv_items().size()) return true;
    console_print("Error: Can't access object %d.", i);
    return false;
}

// The zero-terminated name at pos; one that runs to the end of the file ends
// there, as it would at the zero bytes behind a loaded file.
std::string read_name(const byte_view& image, size_t pos) {
    std::string name;
    while (name.size() < MAX_NAME_LENGTH && image.has(pos) && image.u8(pos) != 0) name += char(image.u8(pos++));
    return name;
}

}  // namespace

const std::vector<inv_item>& inventory_items() { return inv_items(); }

void free_objects() {
    inv_items().clear();
    state.object_count = 0;
}

int load_objects(const std::string& file_name) {
    free_objects();
    const std::string path = find_game_file(false, file_name);
    console_print("Loading objects: %s\n", path.c_str());
    resource_buffer buffer;
    std::string problem;
    if (const int status = read_whole_file(path, buffer, problem); status != STATUS_OK) {
        // The game is not loaded without its object file.
        const std::string cause = game_file_label(path, file_name) + ": " + problem;
        console_print("Error: %s\n", cause.c_str());
        note_failure(cause);
        return status;
    }
    const byte_view data = resource_data(buffer);
    decode_objects(data.data(), data.size());
    return STATUS_OK;
}

int decode_objects(const uint8_t* image_data, size_t length) {
    const size_t e = (state.game_flags & GAME_AMIGA_PADDED) ? 4 : 3;
    free_objects();
    std::vector<uint8_t> plain(image_data, image_data + length);
    const byte_view image(plain);
    if (image.le16(0) > length) {
        console_print("Decrypting objects... ");
        decrypt_text(plain.data(), plain.size());
        console_print("done.\n");
    }
    size_t count = image.le16(0) / e;
    if (count > MAX_ITEMS) {
        console_print("Error: the object file lists %zu items, more than %zu; the game has none\n", count, MAX_ITEMS);
        return STATUS_OK;
    }
    const size_t fitting = length > e ? (length - e) / e : 0;
    if (count > fitting) {
        console_print("Error: the object table runs past the end of the object file at offset %zu; %zu items kept\n",
                      length, fitting);
        count = fitting;
    }
    inv_items().resize(count);
    state.object_count = int32_t(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = e * (i + 1);
        const uint32_t offset = image.le16(entry);
        inv_items()[i].item_room = int32_t(image.u8(entry + 2));
        if (e + offset < length) inv_items()[i].item_name = read_name(image, e + offset);
        else std::printf("ERROR: object %i name beyond object filesize! (%04x)\n", int(i), unsigned(offset + 3));
    }
    console_print("Reading objects: %d objects read.\n", state.object_count);
    return STATUS_OK;
}

int get_item_room(int i) { return item_exists(i) ? inv_items()[size_t(i)].item_room : 0; }

void set_item_room(int i, int room) {
    if (item_exists(i)) inv_items()[size_t(i)].item_room = room;
}

std::string get_item_name(int i) { return item_exists(i) ? inv_items()[size_t(i)].item_name : std::string(); }

}  // namespace korvel
