/*
 * Passes loads and unloads to the loader held in the context, and keeps the decoding steps of each
 * resource type. A load goes out through load_resource and comes back through decode_loaded, which
 * the loader calls once the bytes are in their record. The decoders must be set before that, or
 * the bytes stay as read.
 */
#include "resources/resource_access.h"

#include <array>

#include "core/context.h"
#include "core/status.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// A reference to the context's own pointer, so that set_current_loader can assign through it.
resource_loader*& loader() { return ctx().resources.loader; }

// By resource type, 1..4; the first row is unused. Per process: the
// program's top fills them in once at start-up (connect_layers).
std::array<resource_decoder, 5> decoders = {};

const resource_decoder* decoder_of(int type) {
    return type >= RES_LOGIC && type <= RES_PICTURE ? &decoders[size_t(type)] : nullptr;
}

}  // namespace

void set_resource_decoder(int type, const resource_decoder& decoder) {
    if (type >= RES_LOGIC && type <= RES_PICTURE) decoders[size_t(type)] = decoder;
}

int decode_loaded(int type, int number) {
    const resource_decoder* decoder = decoder_of(type);
    // An unknown type counts as success here, but not in unload_decoded.
    return decoder && decoder->decode ? decoder->decode(number) : STATUS_OK;
}

int unload_decoded(int type, int number) {
    const resource_decoder* decoder = decoder_of(type);
    if (!decoder) return STATUS_RESOURCE;
    if (decoder->unload) decoder->unload(number);
    return STATUS_OK;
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
