// The key queue both platform drivers fill: a ring of 16 slots, empty when
// the read and write positions meet, so at most 15 keys wait.
#pragma once

#include <array>

namespace korvel {

class key_queue {
public:
    static constexpr int SLOTS = 16;

    // Returns false and drops the key when 15 keys already wait: the ring
    // has no room left that would not make it look empty.
    bool push(int key) {
        const int next = (key_write + 1) % SLOTS;
        if (next == key_read) return false;
        slots[key_write] = key;
        key_write = next;
        return true;
    }

    bool empty() const { return key_write == key_read; }

    // The oldest key, or 0 when none waits.
    int pop() {
        if (empty()) return 0;
        const int key = slots[key_read];
        key_read = (key_read + 1) % SLOTS;
        return key;
    }

private:
    std::array<int, SLOTS> slots = {};
    int key_write = 0;
    int key_read = 0;
};

}  // namespace korvel
