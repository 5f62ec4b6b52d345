// Logic resources: decoding their records, deciphering their texts and
// reading their bytecode and messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bytes.h"
#include "core/resource_records.h"

namespace korvel {

// Builds the record of logic n from its loaded data and deciphers its texts.
// A code length or message offset past the data is reported on the console
// and clipped: the code ends with the data, such a message reads as empty.
int decode_logic(int n);
void unload_logic(int n);

// Deciphers the message texts of a logic resource of length bytes in place,
// as decode_logic does; the cipher is its own inverse, so the same call
// enciphers plain texts. A layout that runs past the data is left alone.
void decipher_logic_texts(uint8_t* data, size_t length);

// The bytecode range of a logic (offsets 0..code_end-1), for checked reads.
byte_view code_view(const agi_logic& logic);

}  // namespace korvel
