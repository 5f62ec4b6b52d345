// The resource loader interface: every resource of a game is reached through
// the loader of its file layout (version 2: separate directories and plain
// volumes; version 3: a combined directory and LZW volumes).
#pragma once

#include <string>

#include "core/bytes.h"
#include "core/resource_records.h"

namespace korvel {

enum resource_type : int {
    RES_LOGIC = 1,
    RES_SOUND = 2,
    RES_VIEW = 3,
    RES_PICTURE = 4,
};

// The resource's own bytes, without the padding; empty for a buffer shorter
// than the padding, such as one never loaded.
inline byte_view resource_data(const resource_buffer& resource) {
    return byte_view(resource.data(), resource.size() > RESOURCE_PADDING ? resource.size() - RESOURCE_PADDING : 0);
}

struct resource_loader {
    virtual ~resource_loader() = default;
    int format = 0;   // 2 or 3
    int version = 0;  // emulated interpreter version, 0xMNNN; 0 until detected
    // Why the last detect or load failed, naming the folder, resource or
    // file ("logic 0: games/kq1/VOL.1: missing"); the driver says it when the
    // failure ends the run.
    std::string failure;

    virtual int init() = 0;
    virtual int deinit() = 0;
    virtual int detect(const std::string& folder) = 0;
    virtual int load(int type, int number) = 0;
    virtual int unload(int type, int number) = 0;
    virtual int load_objects(const std::string& file_name) = 0;
    virtual int load_words(const std::string& file_name) = 0;
};

// The loaders of the two layouts, one each in the context.
resource_loader& v2_loader();
resource_loader& v3_loader();

// The directory of a resource type, or null for an unknown type.
dir_entry* directory_entry(int type, int number);

// "logic 5", "view 12": how messages name a resource.
std::string resource_label(int type, int number);

// Reads a whole file into a resource buffer (data + 32 zero bytes). Returns
// 0, STATUS_FILE or STATUS_NO_MEMORY, with problem saying why (file_read.h).
int read_whole_file(const std::string& path, resource_buffer& out, std::string& problem);

}  // namespace korvel
