// Byte-order readers. Game files are little-endian except the volume
// signature, the 3-byte directory entries and words.tok; saved games are
// big-endian throughout.
//
// Every decoder reads through byte_view: a read past the end yields 0, so a
// truncated or corrupt resource gives a defined result and never reads
// outside its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel {

class byte_view {
public:
    byte_view() = default;
    byte_view(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit byte_view(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}

    size_t size() const { return size_; }
    const uint8_t* data() const { return data_; }
    // True when n bytes starting at pos lie inside the view.
    bool has(size_t pos, size_t n = 1) const { return pos <= size_ && n <= size_ - pos; }

    uint32_t u8(size_t pos) const { return has(pos) ? data_[pos] : 0; }
    uint32_t le16(size_t pos) const { return u8(pos) | (u8(pos + 1) << 8); }
    uint32_t be16(size_t pos) const { return (u8(pos) << 8) | u8(pos + 1); }
    uint32_t be24(size_t pos) const { return (u8(pos) << 16) | (u8(pos + 1) << 8) | u8(pos + 2); }
    uint32_t le32(size_t pos) const { return le16(pos) | (le16(pos + 2) << 16); }
    uint64_t le64(size_t pos) const { return le32(pos) | (uint64_t(le32(pos + 4)) << 32); }
    int32_t le16_signed(size_t pos) const { return int16_t(le16(pos)); }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace korvel
