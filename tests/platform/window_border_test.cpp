// The Windows window keeps its client area's size and place; these are the
// conversions to and from the outer rectangle Windows places. Each case goes
// both ways, so a window reopened from what it closed with neither grows
// nor creeps.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/window_border.h"

namespace korvel {
namespace {

bool same(const window_rect& a, const window_rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string text(const window_rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(WindowBorder, ClientAreaAndOuterRectangleGiveEachOther) {
    struct border_case { const char* what; window_border border; window_rect client, outer; };
    const border_case cases[] = {
        {"a resizable window's thick edges and title bar", {8, 31, 8, 8}, {100, 50, 740, 530}, {92, 19, 748, 538}},
        {"Wine's thinner one", {4, 23, 4, 4}, {4, 23, 804, 623}, {0, 0, 808, 627}},
        {"on a screen left of and above the main one", {8, 31, 8, 8}, {-1500, -200, -860, 280},
         {-1508, -231, -852, 288}},
        {"full screen has no border", {}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
    };
    for (const border_case& c : cases) {
        const window_rect outer = outer_rect(c.client, c.border), client = client_rect(c.outer, c.border);
        EXPECT_TRUE(same(outer, c.outer)) << c.what << ": " << text(outer);
        EXPECT_TRUE(same(client, c.client)) << c.what << ": " << text(client);
    }
}

TEST(WindowBorder, AnOuterRectangleSmallerThanItsBorderHasAnEmptyClientArea) {
    const window_rect client = client_rect({0, 0, 10, 20}, {8, 31, 8, 8});
    EXPECT_EQ(client.width(), 0);
    EXPECT_EQ(client.height(), 0);
    EXPECT_EQ(client.left, 8);
    EXPECT_EQ(client.top, 31);
}

}  // namespace
}  // namespace korvel
