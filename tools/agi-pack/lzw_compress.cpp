#include "lzw_compress.h"

#include <unordered_map>

#include "resources/lzw.h"

namespace korvel::pack {

namespace {

struct bit_writer {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int buffered = 0;

    void put(int code, int width) {
        buffer |= uint32_t(code) << buffered;
        buffered += width;
        while (buffered >= 8) {
            bytes.push_back(uint8_t(buffer));
            buffer >>= 8;
            buffered -= 8;
        }
    }
    std::vector<uint8_t> finish() {
        if (buffered > 0) bytes.push_back(uint8_t(buffer));
        return std::move(bytes);
    }
};

// The encoder follows the reader's table step for step: the reader defines
// an entry on every code after the first one of a table, one code later
// than the encoder knows it, and widens its codes by the entry it defines.
struct lzw_encoder {
    bit_writer out;
    std::unordered_map<uint32_t, int> table;  // (prefix << 8 | byte) -> entry
    int width = LZW_MIN_WIDTH;
    int next_entry = LZW_FIRST_ENTRY;  // what the encoder adds next
    int codes = 0;                     // written since the last reset

    void reset() {
        out.put(LZW_RESET, width);
        table.clear();
        width = LZW_MIN_WIDTH;
        next_entry = LZW_FIRST_ENTRY;
        codes = 0;
    }

    void emit(int code) {
        out.put(code, width);
        // The reader defines entry 256 + codes after reading the second and
        // every later code, and reads the next one with the width that gives.
        if (++codes >= 2) width = lzw_width_after(256 + codes, width);
    }

    // Adds the string of code followed by byte, or starts a new table when
    // the reader's table is full.
    void add(int code, uint8_t byte) {
        if (next_entry > LZW_LAST_ENTRY) {
            reset();
            return;
        }
        table.emplace(uint32_t(code) << 8 | byte, next_entry++);
    }
};

}  // namespace

std::vector<uint8_t> lzw_compress(const byte_view& data) {
    lzw_encoder e;
    e.reset();
    size_t i = 0;
    while (i < data.size()) {
        int code = int(data.u8(i++));
        while (i < data.size()) {
            const auto found = e.table.find(uint32_t(code) << 8 | data.u8(i));
            if (found == e.table.end()) break;
            code = found->second;
            ++i;
        }
        e.emit(code);
        if (i < data.size()) e.add(code, uint8_t(data.u8(i)));
    }
    e.out.put(LZW_END, e.width);
    return e.out.finish();
}

}  // namespace korvel::pack
