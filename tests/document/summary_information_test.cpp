// The summary information stream: round trips, the bytes other readers rely
// on, streams written by other programs, damaged streams, and what an
// independent reader makes of ours.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "document/summary_information.h"
#include "platform/compound_file.h"
#include "support/olefile.h"

namespace lawcrate {

// Readable failures instead of a byte dump.
static void PrintTo(const SummaryInformation& s, std::ostream* os) {
    *os << "{cp " << s.codePage << " title '" << s.title << "' subject '" << s.subject
        << "' author '" << s.author << "' keywords '" << s.keywords << "' comments '" << s.comments
        << "' template '" << s.templateName << "' saved by '" << s.lastSavedBy << "' rev '"
        << s.revisionNumber << "' edit " << s.totalEditingTime << " printed " << s.lastPrinted
        << " created " << s.created << " saved " << s.lastSaved << " pages " << s.pageCount
        << " words " << s.wordCount << " chars " << s.characterCount << " app '"
        << s.applicationName << "' security " << s.security << " 20..24 '" << s.dateSigned << "' '"
        << s.originalLocation << "' '" << s.reviewPlan << "' '" << s.copiesLocation << "' '"
        << s.copyRecipients << "'}";
}

namespace {

// 2024-03-15 09:30:00, 2024-03-16 09:30:07.1234560 and 2023-11-02 17:05:42 UTC.
constexpr std::uint64_t kCreated = 133549686000000000ULL;
// The last seven digits are not zero, so the sub-second part must survive the round trip; the
// olefile test expects it as .123456.
constexpr std::uint64_t kSaved = 133550550071234560ULL;
constexpr std::uint64_t kPrinted = 133434183420000000ULL;

// Every property differs from its initial value; the strings have every
// length modulo 4, so every amount of padding occurs, and high-bit characters.
SummaryInformation everyPropertySet() {
    SummaryInformation s;
    s.title = "Last Will of Zo\xEB M\xFCller";    // 25 characters
    s.subject = "Estate \x80 2024";               // 13, with the euro sign
    s.author = "Ren\xE9 Fran\xE7ois";             // 14
    s.keywords = "will";                          // 4
    s.comments = "First line\r\nSecond line\x85"; // 24, ends with an ellipsis
    s.templateName = "WILL.CSI";
    s.lastSavedBy = "Ren\xE9";
    s.revisionNumber = "12";
    // FILETIME-style counts are in 100 ns ticks: 54,000,000,005 ticks is 5400.0000005 seconds,
    // which olefile reports as 5400.
    s.totalEditingTime = 54'000'000'005ULL; // over 32 bits: 90 minutes and a little
    s.lastPrinted = kPrinted;
    s.created = kCreated;
    s.lastSaved = kSaved;
    s.pageCount = 3;
    // The largest positive 32-bit value and a negative one test that the 32-bit numbers keep their
    // sign and range.
    s.wordCount = 0x7FFFFFFF;
    s.characterCount = -1;
    s.applicationName = "Lawcrate";
    s.security = 2;
    s.dateSigned = "1 M\xE4rz";
    s.originalLocation = "Safe deposit box \xA7 12, First Bank";
    s.reviewPlan = "\xBD";
    s.copiesLocation = "Desk";
    s.copyRecipients = "\xC6gir, \xD8ystein and \xDE\xF3ra";
    return s;
}

// Reads a little-endian 32-bit word; the top byte is cast to unsigned first, because a promoted
// int shifted left by 24 could reach the sign bit.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Writes v little-endian into four bytes that must already exist at the position; it never grows
// the buffer.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Positions in a stream we wrote: one section, right after the header.
constexpr std::size_t kSection = 48;
// A section's first word is its size in bytes, counted from the section's own start.
std::size_t sectionSize(const Bytes& b) {
    return get32(b, kSection);
}
// The position of the property's entry in the id/offset table.
std::size_t tableEntry(const Bytes& b, std::uint32_t id) {
    // The section's second word is the property count; id/offset pairs of eight bytes each follow
    // from byte 8 of the section.
    for (std::size_t i = 0; i < get32(b, kSection + 4); ++i)
        if (get32(b, kSection + 8 + 8 * i) == id) return kSection + 8 + 8 * i;
    // Returns 0 after recording the failure, so the caller reads near the stream's start instead
    // of past the table.
    ADD_FAILURE() << "no property " << id;
    return 0;
}
// The position of the property's value (its type word) in the stream.
std::size_t valueOf(const Bytes& b, std::uint32_t id) {
    // Table offsets are relative to the section, so kSection is added to get a position in the
    // whole stream.
    return kSection + get32(b, tableEntry(b, id) + 4);
}

// ---- round trips and our own bytes ----------------------------------------

TEST(SummaryInformation, EveryPropertyRoundTrips) {
    // The default summary is included so that empty strings and initial values go through the same
    // round trip as the full one.
    for (const SummaryInformation& s : {everyPropertySet(), SummaryInformation{}}) {
        const Bytes bytes = EncodeSummaryInformation(s);
        EXPECT_EQ(DecodeSummaryInformation(bytes), s);
        // Encoding must be deterministic: encoding the same summary twice yields identical bytes.
        EXPECT_EQ(EncodeSummaryInformation(s), bytes) << "the same summary, the same bytes";
    }
}

TEST(SummaryInformation, ThroughACompoundFile) {
    auto file = CompoundFile::createInMemory();
    // An absent stream reads as nullopt, not as a default summary.
    EXPECT_EQ(ReadSummaryInformation(file->root()), std::nullopt) << "no stream yet";
    WriteSummaryInformation(everyPropertySet(), file->root());
    ASSERT_NE(file->root().openStream("\005SummaryInformation"), nullptr);
    // Serialising and reopening from the bytes makes the check go through a real write and read,
    // not just the in-memory tree.
    const auto reread = CompoundFile::fromBytes(file->toBytes());
    EXPECT_EQ(ReadSummaryInformation(reread->root()), everyPropertySet());
}

TEST(SummaryInformation, HeaderAndSectionLayout) {
    SummaryInformation s;
    s.title = "abc";
    const Bytes b = EncodeSummaryInformation(s);
    // At least the 48-byte header plus the section's size and count words must be present before
    // they are read.
    ASSERT_GT(b.size(), kSection + 8u);
    const Bytes header = {
        0xFE, 0xFF, 0x00, 0x00, // byte order, format 0
        0x0A, 0x00, 0x02, 0x00, // OS version: high half 2
        0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, // class id
        0x01, 0x00, 0x00, 0x00,                                                 // one section
        0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10, // F29F85E0-4FF9-1068-
        0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9, // AB91-08002B27B3D9
        0x30, 0x00, 0x00, 0x00,                         // the section at 48
    };
    EXPECT_EQ(Bytes(b.begin(), b.begin() + kSection), header);
    // Ours has a single section, so its size equals everything after the header.
    EXPECT_EQ(sectionSize(b), b.size() - kSection) << "the section runs to the end";

    // Ids in order, each value aligned and of the type its id calls for.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> types = {
        {1, 2},   {2, 30},  {3, 30},  {4, 30},  {5, 30},  {6, 30},  {7, 30}, {8, 30},
        {9, 30},  {10, 64}, {11, 64}, {12, 64}, {13, 64}, {14, 3},  {15, 3}, {16, 3},
        {18, 30}, {19, 3},  {20, 30}, {21, 30}, {22, 30}, {23, 30}, {24, 30}};
    // Ids 1 to 24 without 17: the 23 properties of the list above, and no more.
    ASSERT_EQ(get32(b, kSection + 4), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(types[i].first);
        EXPECT_EQ(get32(b, kSection + 8 + 8 * i), types[i].first);
        const std::uint32_t offset = get32(b, kSection + 12 + 8 * i);
        // Each value must start on a four-byte boundary relative to the section.
        EXPECT_EQ(offset % 4, 0u);
        EXPECT_LT(offset, sectionSize(b));
        // The first word of each value is its type word: 2 for the code page, 30 for strings, 64
        // for times and 3 for 32-bit numbers.
        EXPECT_EQ(get32(b, kSection + offset), types[i].second);
    }

    // A string counts its terminating zero and is padded to four bytes; an
    // empty one is just the zero. The code page is two bytes padded to four.
    auto at = [&](std::uint32_t id, std::size_t n) {
        const std::size_t v = valueOf(b, id);
        return Bytes(b.begin() + v, b.begin() + v + n);
    };
    // "abc" is written as count 4 (three letters and the zero) followed by those four bytes, so it
    // needs no padding: 12 bytes with the type word.
    EXPECT_EQ(at(2, 12), (Bytes{30, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0}));
    // The empty subject is count 1 and a single zero, padded from five bytes to eight.
    EXPECT_EQ(at(3, 12), (Bytes{30, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(valueOf(b, 4) - valueOf(b, 3), 12u) << "the next value follows the padding";
    // The two-byte code page is followed by two bytes of padding.
    EXPECT_EQ(at(1, 8), (Bytes{2, 0, 0, 0, 0xE4, 0x04, 0, 0}));
    // The default revision number is written as the one-character string "0": count 2, then '0'
    // and the zero, padded from six bytes to eight.
    EXPECT_EQ(at(9, 12), (Bytes{30, 0, 0, 0, 2, 0, 0, 0, '0', 0, 0, 0}));
}

// ---- streams written by other programs -----------------------------------

// A property set built by hand: values are given with their type word.
struct Property {
    std::uint32_t id;
    // The whole value, type word included, exactly as it goes into the section.
    Bytes value;
};

void append32(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 4);
    // After the resize, the last four bytes are the new word.
    put32(b, b.size() - 4, v);
}

// Prefixes the type word and pads with zeros to a multiple of four; i2, for example, gives 4 + 2
// bytes, padded to 8.
Bytes typed(std::uint32_t type, const Bytes& data) {
    Bytes b;
    append32(b, type);
    b.insert(b.end(), data.begin(), data.end());
    while (b.size() % 4)
        b.push_back(0);
    return b;
}
Bytes i2(std::uint16_t v) {
    return typed(2, {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}
Bytes i4(std::uint32_t v) {
    Bytes d;
    append32(d, v);
    return typed(3, d);
}
// An 8-bit string with the count given explicitly.
Bytes lpstrRaw(std::uint32_t count, const std::string& bytes) {
    Bytes d;
    append32(d, count);
    d.insert(d.end(), bytes.begin(), bytes.end());
    return typed(30, d);
}
Bytes lpstr(const std::string& text) {
    // The count includes the terminating zero that is appended.
    return lpstrRaw(text.size() + 1, text + '\0');
}
// Little-endian UTF-16 with a terminating zero character.
Bytes utf16(const std::u16string& text) {
    Bytes d;
    for (char16_t c : text + u'\0') {
        d.push_back(static_cast<std::uint8_t>(c));
        d.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return d;
}
Bytes lpwstr(const std::u16string& text) {
    Bytes d;
    append32(d, text.size() + 1); // characters, not bytes
    const Bytes chars = utf16(text);
    d.insert(d.end(), chars.begin(), chars.end());
    return typed(31, d);
}

// The same 16 bytes as the section id checked in HeaderAndSectionLayout, so the decoder recognises
// this section as the summary.
const Bytes kSummaryId = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                          0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
// The id of the document summary's user-defined section, as a stand-in for
// any section that is not ours.
const Bytes kOtherId = {0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                        0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

// Lays out size, count, the id/offset table and the values; offsets are relative to the section
// start, so with two properties the first value sits at 8 + 16 = 24.
Bytes section(const std::vector<Property>& properties) {
    Bytes values;
    Bytes table;
    const std::size_t tableEnd = 8 + 8 * properties.size();
    for (const Property& p : properties) {
        append32(table, p.id);
        append32(table, tableEnd + values.size());
        values.insert(values.end(), p.value.begin(), p.value.end());
    }
    Bytes s;
    append32(s, tableEnd + values.size());
    append32(s, properties.size());
    s.insert(s.end(), table.begin(), table.end());
    s.insert(s.end(), values.begin(), values.end());
    return s;
}

// The header words differ from the ones we write (format 1, another OS word), so these cases also
// show that the decoder accepts them.
Bytes propertySet(const std::vector<std::pair<Bytes, Bytes>>& sections) {
    Bytes b = {0xFE, 0xFF, 0x01, 0x00, 0x05, 0x01, 0x02, 0x00};
    b.insert(b.end(), 16, 0x77); // somebody's class id
    append32(b, sections.size());
    // The header is 28 bytes, and each section adds a 20-byte entry (16-byte id and offset), so
    // the first body starts at 28 + 20 × the number of sections.
    std::size_t offset = b.size() + 20 * sections.size();
    for (const auto& [id, body] : sections) {
        b.insert(b.end(), id.begin(), id.end());
        append32(b, offset);
        offset += body.size();
    }
    for (const auto& s : sections)
        b.insert(b.end(), s.second.begin(), s.second.end());
    return b;
}

Bytes summaryOnly(const std::vector<Property>& properties) {
    // A stream with only the summary section, as most of the cases below need.
    return propertySet({{kSummaryId, section(properties)}});
}

TEST(SummaryInformation, StreamsWrittenElsewhere) {
    struct Case {
        const char* name;
        Bytes stream;
        std::function<void(SummaryInformation&)> expect; // applied to the initial values
    } cases[] = {
        {"nothing but the section", summaryOnly({}), [](SummaryInformation&) {}},
        {"UTF-16 strings become Windows-1252",
         summaryOnly({{2, lpwstr(u"Zo\u00EB\u2019s will \u20AC")}, {8, lpwstr(u"")}}),
         [](SummaryInformation& s) { s.title = "Zo\xEB\x92s will \x80"; }},
        {"8-bit strings under code page 1200 are UTF-16",
         summaryOnly({{4, lpstrRaw(10, std::string("R\0e\0n\0\xE9\0\0\0", 10))}, {1, i2(1200)}}),
         [](SummaryInformation& s) { s.author = "Ren\xE9"; }},
        {"8-bit strings under code page 65001 are UTF-8",
         summaryOnly({{1, i2(65001)}, {4, lpstr("Ren\xC3\xA9 \xE2\x82\xAC")}}),
         [](SummaryInformation& s) { s.author = "Ren\xE9 \x80"; }},
        {"other code pages keep their bytes",
         summaryOnly({{1, i2(1251)}, {2, lpstr("\xC0\xE1\xE2")}}),
         [](SummaryInformation& s) {
             // An unrecognised code page is kept, and the string's bytes are stored unconverted.
             s.codePage = 1251;
             s.title = "\xC0\xE1\xE2";
         }},
        {"unknown ids and unexpected types are passed over",
         summaryOnly({{17, typed(71, {1, 2, 3, 4, 5, 6})}, // a thumbnail
                      {99, lpstr("not ours")},
                      {0x80000000u, i4(0x0409)}, // locale
                      {2, i4(7)},
                      {10, i4(7)},
                      {1, i4(1251)},
                      {3, lpstr("kept")},
                      {14, i4(9)}}),
         [](SummaryInformation& s) {
             // Title, total editing time and code page arrive with the wrong type word and keep
             // their initial values; only subject and page count, whose types match, are taken.
             s.subject = "kept";
             s.pageCount = 9;
         }},
        {"a string ends at its first zero",
         summaryOnly({{5, lpstrRaw(8, std::string("ab\0cdefg", 8))}}),
         [](SummaryInformation& s) { s.keywords = "ab"; }},
        {"a string without its zero keeps its whole count", summaryOnly({{5, lpstrRaw(3, "abc")}}),
         [](SummaryInformation& s) { s.keywords = "abc"; }},
        {"an empty count is an empty string", summaryOnly({{9, lpstrRaw(0, "")}}),
         [](SummaryInformation& s) { s.revisionNumber = ""; }},
        {"our section after somebody else's",
         propertySet({{kOtherId, section({{2, lpstr("wrong section")}})},
                      {kSummaryId, section({{2, lpstr("right section")},
                                            {13, typed(64, {1, 2, 3, 4, 5, 6, 7, 8})}})}}),
         [](SummaryInformation& s) {
             s.title = "right section";
             // The eight bytes 1 to 8, read little-endian, give 0x0807060504030201.
             s.lastSaved = 0x0807060504030201ULL;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummaryInformation expected;
        // Each case states only its changes to a default summary, so every other field must stay
        // at its initial value.
        c.expect(expected);
        const auto decoded = DecodeSummaryInformation(c.stream);
        EXPECT_EQ(decoded, expected);
        // What we read, we write back so that it reads the same.
        if (decoded) {
            // A decoded stream must re-encode to something that decodes the same, though the bytes
            // need not match the foreign input.
            EXPECT_EQ(DecodeSummaryInformation(EncodeSummaryInformation(*decoded)), decoded);
        }
    }
}

// ---- damaged streams ----------------------------------------------------

TEST(SummaryInformation, EveryTruncationIsRefused) {
    const Bytes full = EncodeSummaryInformation(everyPropertySet());
    // Every proper prefix, the empty one included, must be refused rather than partly read.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + n);
        EXPECT_EQ(DecodeSummaryInformation(cut), std::nullopt) << "cut at " << n;
    }
}

TEST(SummaryInformation, DamagedStreamsAreRefused) {
    // Puts a type word at the very end of the section, with too little room
    // for the value that type needs, and points the property there.
    auto valueCutShort = [](std::uint32_t id, std::uint32_t type, std::size_t room) {
        return [=](Bytes& b) {
            // Places the type word room bytes before the section's end; with a room of 4 for a
            // string there is space for the type but none for its count.
            const std::size_t at = kSection + sectionSize(b) - room;
            put32(b, at, type);
            // The table entry is repointed to the planted value, as an offset relative to the
            // section.
            put32(b, tableEntry(b, id) + 4, at - kSection);
        };
    };
    // Sets a string's count from a function of room, which is the bytes from just after the count
    // word to the section's end: section end − value − 8 for the type and count words.
    auto stringCount = [](std::uint32_t id,
                          std::function<std::uint32_t(const Bytes&, std::size_t room)> count) {
        return [=](Bytes& b) {
            const std::size_t v = valueOf(b, id);
            put32(b, v + 4, count(b, kSection + sectionSize(b) - v - 8));
        };
    };
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"bytes swapped in the byte-order mark", [](Bytes& b) { std::swap(b[0], b[1]); }},
        {"no sections", [](Bytes& b) { put32(b, 24, 0); }},
        {"more sections than the stream holds",
         [](Bytes& b) { put32(b, 24, (b.size() - 28) / 20 + 1); }},
        {"section count near 2^32", [](Bytes& b) { put32(b, 24, 0xFFFFFFFF); }},
        {"no summary section", [](Bytes& b) { b[28 + 15] ^= 1; }},
        {"section beyond the stream", [](Bytes& b) { put32(b, 44, b.size()); }},
        {"section offset near 2^32", [](Bytes& b) { put32(b, 44, 0xFFFFFFF8); }},
        {"section longer than the stream",
         [](Bytes& b) { put32(b, kSection, sectionSize(b) + 1); }},
        {"section size near 2^32", [](Bytes& b) { put32(b, kSection, 0xFFFFFFFC); }},
        {"section smaller than its own header", [](Bytes& b) { put32(b, kSection, 4); }},
        {"more properties than the section holds",
         [](Bytes& b) { put32(b, kSection + 4, (sectionSize(b) - 8) / 8 + 1); }},
        {"property count that overflows when counted in bytes",
         [](Bytes& b) { put32(b, kSection + 4, 0x20000001); }},
        {"a value beyond the section",
         [](Bytes& b) { put32(b, tableEntry(b, 2) + 4, sectionSize(b)); }},
        {"a value with no room for its type",
         [](Bytes& b) { put32(b, tableEntry(b, 2) + 4, sectionSize(b) - 3); }},
        {"a value after the section, inside the stream",
         [](Bytes& b) {
             // The old section size, used as an offset, points just past the section; the string
             // appended there lies inside the stream but outside the section and must still be
             // refused.
             const std::size_t after = sectionSize(b);
             const Bytes trailer = lpstr("abc");
             b.insert(b.end(), trailer.begin(), trailer.end());
             put32(b, tableEntry(b, 2) + 4, after);
         }},
        {"an unknown property beyond the section",
         [](Bytes& b) {
             // Property 19 is renamed to the unknown id 99 and given an offset far outside;
             // although an unknown id is otherwise passed over, its out-of-range offset must still
             // refuse the stream.
             put32(b, tableEntry(b, 19), 99);
             put32(b, tableEntry(b, 99) + 4, 0xFFFFFFF0);
         }},
        {"a string one byte longer than the section",
         stringCount(2, [](const Bytes&, std::size_t room) { return room + 1; })},
        {"a string length near 2^32",
         stringCount(6, [](const Bytes&, std::size_t) { return 0xFFFFFFFF; })},
        {"a wide string one character longer than the section",
         [&](Bytes& b) {
             // Retyping property 21 as a wide string (31) makes its count be read in two-byte
             // characters; room / 2 + 1 is one character more than fits.
             put32(b, valueOf(b, 21), 31);
             stringCount(21, [](const Bytes&, std::size_t room) { return room / 2 + 1; })(b);
         }},
        {"a wide string whose byte count overflows 32 bits",
         [&](Bytes& b) {
             // 0x80000002 characters times two bytes is 0x100000004, which wraps to 4 in 32 bits
             // and would seem to fit if the product were computed in 32 bits.
             put32(b, valueOf(b, 21), 31);
             stringCount(21, [](const Bytes&, std::size_t) { return 0x80000002; })(b);
         }},
        {"a string count cut off by the section end", valueCutShort(7, 30, 4)},
        {"a FILETIME cut off by the section end", valueCutShort(12, 64, 8)},
        {"a 32-bit number cut off by the section end", valueCutShort(15, 3, 4)},
        {"a code page cut off by the section end", valueCutShort(1, 2, 4)},
    };
    const Bytes intact = EncodeSummaryInformation(everyPropertySet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = intact;
        c.damage(b);
        // A damage that left the bytes unchanged would be testing the intact stream, so each one
        // must alter something.
        ASSERT_NE(b, intact);
        EXPECT_EQ(DecodeSummaryInformation(b), std::nullopt);
    }
}

// ---- an independent reader ---------------------------------------------

TEST(SummaryInformation, OlefileReadsWhatWeWrite) {
    if (!testing::OlefileAvailable())
        GTEST_SKIP() << "/usr/bin/python3 or its olefile module is missing";
    const std::string path = ::testing::TempDir() + "summary_information_olefile.lcr";
    const std::string script = ::testing::TempDir() + "summary_information_olefile.py";
    SummaryInformation s = everyPropertySet();
    s.characterCount = 5120; // olefile reads 32-bit numbers as unsigned
    {
        auto file = CompoundFile::create(path);
        WriteSummaryInformation(s, file->root());
        file->commit();
    }
    // One value a line; strings as the raw bytes olefile hands out.
    std::ofstream(script) << R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
m = ole.get_metadata()
extra = ole.getproperties('\x05SummaryInformation')
values = [m.codepage, m.title, m.subject, m.author, m.keywords, m.comments, m.template,
          m.last_saved_by, m.revision_number, m.total_edit_time, m.last_printed, m.create_time,
          m.last_saved_time, m.num_pages, m.num_words, m.num_chars, m.creating_application,
          m.security] + [extra.get(i) for i in range(20, 25)]
sys.stdout.buffer.write(b''.join((v if isinstance(v, bytes) else str(v).encode()) + b'\n'
                                 for v in values))
)";
    // The script prints one value a line, so the output compares directly with the string built
    // below.
    const std::string output = testing::RunAndCapture("/usr/bin/python3 " + script + " " + path);
    const std::string expected =
        "1252\n" + s.title + "\n" + s.subject + "\n" + s.author + "\n" + s.keywords + "\n" +
        s.comments + "\n" + s.templateName + "\n" + s.lastSavedBy + "\n" + s.revisionNumber + "\n" +
        "5400\n" // olefile gives the editing time in whole seconds
        "2023-11-02 17:05:42\n"
        "2024-03-15 09:30:00\n"
        "2024-03-16 09:30:07.123456\n"
        "3\n2147483647\n5120\n" +
        s.applicationName + "\n2\n" + s.dateSigned + "\n" + s.originalLocation + "\n" +
        s.reviewPlan + "\n" + s.copiesLocation + "\n" + s.copyRecipients + "\n";
    EXPECT_EQ(output, expected);
    // Both temporary files are removed only when the test reaches this point; a failed ASSERT
    // earlier would leave them.
    std::remove(path.c_str());
    std::remove(script.c_str());
}

} // namespace
} // namespace lawcrate
