/*
 * Converts text between Windows-1252 and UTF-8 or UTF-16LE, one byte or code unit at a time, using
 * the table for 0x80..0x9F and identity for every other byte. Bytes the table leaves undefined
 * become U+FFFD in UTF-8, but in UTF-16LE they keep their own value, so utf16leToCp1252 gives them
 * back unchanged. Characters Windows-1252 cannot hold become '?'.
 */
#include "platform/encoding.h"

#include <array>

#include "platform/unicode.h"

namespace lawcrate {

namespace {

constexpr char32_t kUndefined = 0xFFFD;

// 0x80..0x9F are where Windows-1252 differs from Latin-1; every other byte
// is the code point of the same value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,     // 80-87
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined, // 88-8F
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,     // 90-97
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,     // 98-9F
};

// Bytes below 0x80 and from 0xA0 up map to the code point of the same value.
char32_t cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

bool isUndefinedByte(char32_t cp) {
    return cp >= 0x80 && cp <= 0x9F && kHighControls[cp - 0x80] == kUndefined;
}

// Searches the table for other code points and skips kUndefined, so U+FFFD never turns back into
// an undefined byte. For example, U+00E9 becomes byte 0xE9, and a CJK character becomes '?'.
char codePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp && cp != kUndefined) return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        unicode::appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // decodeUtf8 advances pos past the sequence it reads, including a malformed one, which
        // becomes '?'.
        const char32_t cp = unicode::decodeUtf8(text, pos);
        out += cp == unicode::kInvalid ? '?' : codePointToCp1252(cp);
    }
    return out;
}

std::string cp1252ToUtf16le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // An undefined byte is written as its own value, a control character, so the conversion
        // back can recover it.
        const char32_t unit = isUndefinedByte(byte) ? byte : cp1252ToCodePoint(byte);
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

std::string utf16leToCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // An odd trailing byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit =
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        // A high surrogate followed by a low one consumes both units and yields one '?'; a high
        // surrogate with no low one after it consumes only itself.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t next = static_cast<unsigned char>(bytes[i + 2]) |
                                  (static_cast<unsigned char>(bytes[i + 3]) << 8);
            // Nothing outside the basic plane exists in Windows-1252: a whole
            // pair becomes a single '?'.
            if (next >= 0xDC00 && next <= 0xDFFF) i += 2;
            out += '?';
            continue;
        }
        // The undefined bytes come back from the control characters they left as.
        if (isUndefinedByte(unit))
            out += static_cast<char>(unit);
        else
            out += (unit >= 0xD800 && unit <= 0xDFFF) ? '?' : codePointToCp1252(unit);
    }
    return out;
}

// Changes only A..Z; every byte from 0x80 up is left alone, so UTF-8 sequences pass through
// unchanged.
std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace lawcrate
