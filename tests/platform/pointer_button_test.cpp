#include <gtest/gtest.h>

#include <string>

#include "platform/pointer_button.h"

namespace korvel {
namespace {

struct button_case {
    const char* events;  // p press, r release, t tick, f forget, ? read
    const char* reads;   // what each read gave
};

std::string play(const char* events) {
    pointer_button button;
    std::string reads;
    for (const char* e = events; *e != '\0'; ++e) {
        switch (*e) {
        case 'p': button.press(); break;
        case 'r': button.release(); break;
        case 't': button.tick(); break;
        case 'f': button.forget(); break;
        default: reads += char('0' + button.read()); break;
        }
    }
    return reads;
}

TEST(PointerButton, APressIsSeenOnceEvenWhenLetGoBeforeTheRead) {
    const button_case cases[] = {
        {"?", "0"},
        {"p?t?r?", "110"},    // held over ticks, then let go
        {"pr??", "10"},       // a quick click
        {"prt?", "1"},        // read in the tick after the click
        {"prtt?", "0"},       // forgotten after that
        {"pttt?", "1"},       // a held button never is
        {"pr?pr?", "11"},     // two clicks, two reads
        {"prpr??", "10"},     // two clicks before one read count once
        {"p?rtt?", "10"},
        // A press answered (forgotten) reads as up until the next one.
        {"pf?", "0"},         // held, but spent
        {"p?f??r?", "1000"},
        {"pf?r?p?", "001"},   // a new press counts again
        {"prf?", "0"},        // a quick click, spent before it was read
    };
    for (const button_case& c : cases) EXPECT_EQ(play(c.events), c.reads) << c.events;
}

}  // namespace
}  // namespace korvel
