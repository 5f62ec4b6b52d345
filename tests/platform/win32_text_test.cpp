/*
 * Checks the text helpers of the Windows port: conversion between UTF-8 and UTF-16, reading a
 * string out of a registry buffer, and building the buffer that stores the last folder. Malformed
 * input has to give replacement characters and wrong lengths have to be cut to the buffer. The
 * last test also feeds a built buffer back through registry_text, so the writing and reading sides
 * must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_text.h"

namespace korvel {
namespace {

TEST(Win32Text, PathsGoBetweenUtf8AndUtf16) {
    struct text_case { const char* utf8; std::u16string utf16; };
    const text_case cases[] = {
        {"C:\\Games\\King's Quest", u"C:\\Games\\King's Quest"},
        {"C:\\Spiele\\K\xc3\xb6nig \xc3\x9f", u"C:\\Spiele\\K\u00f6nig \u00df"},
        {"\xe6\xb8\xb8\xe6\x88\x8f", u"\u6e38\u620f"},
        {"\xf0\x9f\x8e\xae", u"\U0001F3AE"},  // outside the basic plane: a surrogate pair
        {"", u""},
    };
    // Each row is checked in both directions, so its two spellings must be exact counterparts.
    for (const text_case& c : cases) {
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Win32Text, MalformedTextBecomesReplacementCharacters) {
    struct utf8_case { std::string bytes; std::u16string utf16; };
    // Each bad byte gives one U+FFFD of its own, so the three bytes of the encoded surrogate give
    // three. In the first row the literal is split because "\xffb" would be read as one long hex
    // escape.
    const utf8_case bad_utf8[] = {
        {"a\xff" "b", u"a\ufffdb"},
        {"\xc3", u"\ufffd"},                  // cut short at the end
        {"\xe6\xb8" "x", u"\ufffd\ufffdx"},  // cut short before a plain letter
        {"\xc0\xaf", u"\ufffd\ufffd"},        // overlong slash
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // an encoded surrogate
    };
    for (const utf8_case& c : bad_utf8) EXPECT_EQ(utf8_to_utf16(c.bytes), c.utf16);
    // A surrogate without its partner becomes U+FFFD, which is the three bytes EF BF BD in UTF-8,
    // and the letters around it survive.
    EXPECT_EQ(utf16_to_utf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(utf16_to_utf8(std::u16string{char16_t(0xDC00)}), "\xef\xbf\xbd");
}

TEST(Win32Text, RegistryTextStopsAtItsZeroOrTheBuffersEnd) {
    // The y behind the zero shows up in the result if reading does not stop there.
    const char16_t buffer[6] = {u'C', u':', u'\\', u'x', u'\0', u'y'};
    // Capacity counts 16-bit units, bytes counts bytes. Seven bytes hold three whole units, so the
    // odd one is dropped, and 4000 bytes with a capacity of 3 still give only three units.
    struct read_case { const char* what; size_t capacity, bytes; std::u16string text; };
    const read_case cases[] = {
        {"terminated", 6, 12, u"C:\\x"},
        {"the read ends before the zero", 6, 6, u"C:\\"},
        {"an odd byte count", 6, 7, u"C:\\"},
        {"more bytes reported than the buffer holds", 3, 4000, u"C:\\"},
        {"nothing read", 6, 0, u""},
    };
    for (const read_case& c : cases) EXPECT_EQ(registry_text(buffer, c.capacity, c.bytes), c.text) << c.what;
}

TEST(Win32Text, LastFolderIsStoredAsAZeroPaddedBuffer) {
    const std::vector<char16_t> empty = last_folder_value(u"");
    ASSERT_EQ(empty.size(), LAST_FOLDER_CHARS);
    EXPECT_EQ(std::u16string(empty.data()), u"");

    const std::vector<char16_t> folder = last_folder_value(u"C:\\Games\\SQ2");
    ASSERT_EQ(folder.size(), LAST_FOLDER_CHARS);
    EXPECT_EQ(std::u16string(folder.data()), u"C:\\Games\\SQ2");
    // The length is passed in bytes, two for each unit. It covers the zero padding, which must not
    // come back as part of the path.
    EXPECT_EQ(registry_text(folder.data(), LAST_FOLDER_CHARS, folder.size() * 2), u"C:\\Games\\SQ2");

    const std::u16string long_path(300, u'x');
    const std::vector<char16_t> long_value = last_folder_value(long_path);
    // A long path is not cut: its 300 units and a closing zero make 301.
    ASSERT_EQ(long_value.size(), 301u);
    EXPECT_EQ(long_value.back(), u'\0');
    EXPECT_EQ(std::u16string(long_value.data()), long_path);
}

}  // namespace
}  // namespace korvel
