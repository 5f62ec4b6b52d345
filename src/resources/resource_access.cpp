#include "resources/resource_access.h"

#include "core/context.h"
#include "core/status.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {
resource_loader*& loader() { return ctx().resources.loader; }
}

resource_loader* current_loader() { return loader(); }
void set_current_loader(resource_loader* chosen) { loader() = chosen; }

int load_resource(int type, int number) {
    if (!loader()) return STATUS_RESOURCE;
    return loader()->load(type, number);
}

int unload_resource(int type, int number) {
    if (!loader()) return STATUS_OK;
    return loader()->unload(type, number);
}

}  // namespace korvel
