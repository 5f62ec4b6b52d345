#include "resources/resource_loader.h"

#include "driver/status.h"

namespace korvel {

namespace {
// Placeholder until the version 2 loader lands.
struct v2_resource_loader final : resource_loader {
    v2_resource_loader() { format = 2; }
    int init() override { return STATUS_FILE; }
    int deinit() override { return 0; }
    int detect(const std::string&) override { return STATUS_NO_GAME; }
    int load(int, int) override { return STATUS_RESOURCE; }
    int unload(int, int) override { return 0; }
    int load_objects(const std::string&) override { return STATUS_FILE; }
    int load_words(const std::string&) override { return STATUS_FILE; }
};
}  // namespace

resource_loader& v2_loader() {
    static v2_resource_loader loader;
    return loader;
}

dir_entry* directory_entry(int, int) { return nullptr; }
bool read_whole_file(const std::string&, resource_buffer&) { return false; }

}  // namespace korvel
