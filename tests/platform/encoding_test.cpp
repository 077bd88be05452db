/*
 * Tests the conversions between Windows-1252 bytes and UTF-8 or UTF-16LE. Each test runs a table
 * of labelled cases, and the label is streamed after a failed check so the failing row can be
 * found. The UTF-8 cases pin down how bad input is reported: characters Windows-1252 cannot hold
 * become '?', and malformed byte sequences also become '?'. Two tests walk all 256 byte values
 * through both round trips.
 */
#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace lawcrate {
namespace {

// One labelled row. The input and expected output are std::string so they can hold embedded NUL
// bytes.
struct Case {
    const char* what;
    std::string in;
    std::string out;
};

// Builds a string with an explicit length, so a NUL inside the bytes is kept. A plain literal
// would stop at the first NUL.
std::string s(const char* bytes, std::size_t n) {
    return std::string(bytes, n);
}

TEST(Encoding, Cp1252ToUtf8) {
    // Each of the five undefined bytes becomes a three-byte replacement sequence, so 5 input bytes
    // give 15 output bytes.
    const Case cases[] = {
        {"ascii", "Plain text 123", "Plain text 123"},
        {"nul survives", s("a\0b", 3), s("a\0b", 3)},
        {"euro", "\x80", "\xE2\x82\xAC"},
        {"quotes and dashes", "\x93Q\x94 \x96 \x97",
         "\xE2\x80\x9CQ\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94"},
        {"last of the high block", "\x9F", "\xC5\xB8"},
        {"the five undefined bytes", "\x81\x8D\x8F\x90\x9D",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"no-break space", "\xA0", "\xC2\xA0"},
        {"latin-1 letters",
         "Stra\xDF"
         "e \xE9\xFF",
         "Stra\xC3\x9F"
         "e \xC3\xA9\xC3\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp1252ToUtf8(c.in), c.out) << c.what;
}

TEST(Encoding, Utf8ToCp1252) {
    // Truncated sequences collapse to a single '?' and decoding resumes at the next byte. The
    // encoded surrogate and the value beyond U+10FFFF give one '?' for every byte.
    const Case cases[] = {
        {"ascii", "Plain text", "Plain text"},
        {"euro and trade mark", "\xE2\x82\xAC 5\xE2\x84\xA2", "\x80 5\x99"},
        {"latin-1 letters", "\xC3\xA9\xC3\xBF", "\xE9\xFF"},
        {"no Windows-1252 form", "\xE4\xB8\xAD", "?"},
        {"outside the basic plane",
         "a\xF0\x9F\x93\x9C"
         "b",
         "a?b"},
        {"replacement character", "\xEF\xBF\xBD", "?"},
        {"C1 control has no form", "\xC2\x81", "?"},
        {"stray continuation", "a\x80z", "a?z"},
        {"invalid lead bytes", "\xFF\xC0\xAF", "???"},
        {"truncated sequence then text", "\xE2\x82z", "?z"},
        {"truncated at the end", "ok\xF0\x9F\x93", "ok?"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToCp1252(c.in), c.out) << c.what;
}

TEST(Encoding, EveryDefinedByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // Only these five bytes have no Windows-1252 character, so only they come back as '?'
        // instead of themselves.
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one)), undefined ? "?" : one) << "byte " << b;
    }
}

TEST(Encoding, Utf16leToCp1252) {
    // A surrogate pair is one character and gives one '?'. A lone surrogate of either kind gives
    // '?'. An odd final byte is dropped, so "a\0b" gives "a".
    const Case cases[] = {
        {"ascii", s("H\0i\0", 4), "Hi"},
        {"euro", s("\xAC\x20", 2), "\x80"},
        {"latin-1", s("\xE9\x00", 2), "\xE9"},
        {"no Windows-1252 form", s("\x2D\x4E", 2), "?"},
        {"surrogate pair is one character",
         s("a\0\x3D\xD8\xDC\xDC"
           "b\0",
           8),
         "a?b"},
        {"lone high surrogate",
         s("\x3D\xD8"
           "a\0",
           4),
         "?a"},
        {"high surrogate at the end", s("a\0\x3D\xD8", 4), "a?"},
        {"lone low surrogate", s("\xDC\xDC", 2), "?"},
        {"odd trailing byte", s("a\0b", 3), "a"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16leToCp1252(c.in), c.out) << c.what;
}

TEST(Encoding, Cp1252ThroughUtf16ComesBackUnchanged) {
    // Each input byte becomes one two-byte little-endian unit, so 3 bytes in give 6 bytes out.
    EXPECT_EQ(cp1252ToUtf16le("a\x80\xE9"), s("a\0\xAC\x20\xE9\0", 6));
    // Every byte, the five undefined ones included, survives the round trip.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf16 = cp1252ToUtf16le(all);
    // 256 bytes at two bytes each make 512, so no byte, undefined or not, was expanded into a
    // surrogate pair.
    EXPECT_EQ(utf16.size(), 512u);
    EXPECT_EQ(utf16leToCp1252(utf16), all);
}

} // namespace
} // namespace lawcrate
