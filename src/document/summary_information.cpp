#include "document/summary_information.h"

#include <algorithm>
#include <array>

#include "platform/compound_file.h"
#include "platform/encoding.h"

namespace lawcrate {

namespace {

using ByteSpan = std::span<const std::uint8_t>;

// Stream header: byte order, format, OS version, class id, section count;
// then one entry (format id, offset) per section.
constexpr std::size_t kHeaderSize = 28;
constexpr std::size_t kSectionEntrySize = 20;
constexpr std::uint16_t kByteOrder = 0xFFFE;
// High half 2: a Win32 system. Low half: version 10.0, major number in the
// low byte. Fixed, so that the same summary always gives the same bytes.
constexpr std::uint32_t kOsVersion = 0x0002'000A;
// F29F85E0-4FF9-1068-AB91-08002B27B3D9; the first three groups are little-endian.
constexpr std::array<std::uint8_t, 16> kSummaryFormatId = {
    0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

// Property types.
constexpr std::uint32_t kTypeI2 = 2;
constexpr std::uint32_t kTypeI4 = 3;
constexpr std::uint32_t kTypeLpstr = 30;
constexpr std::uint32_t kTypeLpwstr = 31;
constexpr std::uint32_t kTypeFiletime = 64;

// Code pages under which an "8-bit" string is really Unicode.
constexpr std::uint16_t kCodePageUtf16 = 1200;
constexpr std::uint16_t kCodePageUtf8 = 65001;
constexpr std::int16_t kCodePageWindowsLatin = 1252;

constexpr std::uint32_t kHighestId = 24;

// Every property we keep, in id order; the code page comes first because the
// reader needs it for the strings.
template <class Summary, class Visit> void forEachProperty(Summary& s, Visit&& visit) {
    visit(1, s.codePage);
    visit(2, s.title);
    visit(3, s.subject);
    visit(4, s.author);
    visit(5, s.keywords);
    visit(6, s.comments);
    visit(7, s.templateName);
    visit(8, s.lastSavedBy);
    visit(9, s.revisionNumber);
    visit(10, s.totalEditingTime);
    visit(11, s.lastPrinted);
    visit(12, s.created);
    visit(13, s.lastSaved);
    visit(14, s.pageCount);
    visit(15, s.wordCount);
    visit(16, s.characterCount);
    visit(18, s.applicationName);
    visit(19, s.security);
    visit(20, s.dateSigned);
    visit(21, s.originalLocation);
    visit(22, s.reviewPlan);
    visit(23, s.copiesLocation);
    visit(24, s.copyRecipients);
}

// ---- writing -----------------------------------------------------------

void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

void padTo4(Bytes& out) {
    while (out.size() % 4 != 0)
        out.push_back(0);
}

void putValue(Bytes& out, std::int16_t v) {
    put32(out, kTypeI2);
    put16(out, static_cast<std::uint16_t>(v));
    padTo4(out);
}

void putValue(Bytes& out, std::int32_t v) {
    put32(out, kTypeI4);
    put32(out, static_cast<std::uint32_t>(v));
}

void putValue(Bytes& out, std::uint64_t v) {
    put32(out, kTypeFiletime);
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

void putValue(Bytes& out, const std::string& v) {
    put32(out, kTypeLpstr);
    put32(out, static_cast<std::uint32_t>(v.size() + 1)); // with the terminating zero
    out.insert(out.end(), v.begin(), v.end());
    out.push_back(0);
    padTo4(out);
}

// ---- reading -----------------------------------------------------------

bool fits(ByteSpan b, std::size_t offset, std::size_t length) {
    return offset <= b.size() && length <= b.size() - offset;
}

std::uint16_t get16(ByteSpan b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t get32(ByteSpan b, std::size_t at) {
    return get16(b, at) | (static_cast<std::uint32_t>(get16(b, at + 2)) << 16);
}

// Reads the value at offset in the section into member when its type is the
// one we expect; other types leave member alone. False when the value runs
// out of the section.
class ValueReader {
  public:
    explicit ValueReader(ByteSpan section) : section_(section) {}

    // The code page that governs 8-bit strings read from now on.
    void setCodePage(std::int16_t codePage) { codePage_ = static_cast<std::uint16_t>(codePage); }

    bool read(std::size_t offset, std::int16_t& member) const {
        if (type(offset) != kTypeI2) return true;
        if (!fits(section_, offset, 6)) return false;
        member = static_cast<std::int16_t>(get16(section_, offset + 4));
        return true;
    }

    bool read(std::size_t offset, std::int32_t& member) const {
        if (type(offset) != kTypeI4) return true;
        if (!fits(section_, offset, 8)) return false;
        member = static_cast<std::int32_t>(get32(section_, offset + 4));
        return true;
    }

    bool read(std::size_t offset, std::uint64_t& member) const {
        if (type(offset) != kTypeFiletime) return true;
        if (!fits(section_, offset, 12)) return false;
        member = get32(section_, offset + 4) |
                 (static_cast<std::uint64_t>(get32(section_, offset + 8)) << 32);
        return true;
    }

    bool read(std::size_t offset, std::string& member) const {
        const std::uint32_t t = type(offset);
        if (t != kTypeLpstr && t != kTypeLpwstr) return true;
        if (!fits(section_, offset, 8)) return false;
        const std::size_t count = get32(section_, offset + 4);
        const std::size_t room = section_.size() - offset - 8;
        const bool wide = t == kTypeLpwstr;
        // An 8-bit string's count is in bytes, a wide string's in characters.
        if (wide ? count > room / 2 : count > room) return false;
        const ByteSpan text = section_.subspan(offset + 8, wide ? 2 * count : count);
        if (wide || codePage_ == kCodePageUtf16) {
            member = utf16leToCp1252(asChars(untilZero(text, 2)));
        } else if (codePage_ == kCodePageUtf8) {
            member = utf8ToCp1252(asChars(untilZero(text, 1)));
        } else {
            member = std::string(asChars(untilZero(text, 1)));
        }
        return true;
    }

  private:
    // Offsets were checked to leave room for the type when the table was read.
    std::uint32_t type(std::size_t offset) const { return get32(section_, offset); }

    // The text before the first zero character of the given width, or all
    // of it when there is none.
    static ByteSpan untilZero(ByteSpan text, std::size_t width) {
        for (std::size_t i = 0; i + width <= text.size(); i += width) {
            if (std::all_of(text.begin() + i, text.begin() + i + width,
                            [](std::uint8_t c) { return c == 0; }))
                return text.first(i);
        }
        return text;
    }

    static std::string_view asChars(ByteSpan b) {
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }

    ByteSpan section_;
    std::uint16_t codePage_ = static_cast<std::uint16_t>(kCodePageWindowsLatin);
};

// The summary section, checked to lie inside the stream; nullopt when the
// stream has none or its entry is damaged.
std::optional<ByteSpan> findSummarySection(ByteSpan bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    if (get16(bytes, 0) != kByteOrder) return std::nullopt;
    const std::uint32_t sections = get32(bytes, 24);
    if (sections == 0 || (bytes.size() - kHeaderSize) / kSectionEntrySize < sections)
        return std::nullopt;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t entry = kHeaderSize + i * kSectionEntrySize;
        if (!std::equal(kSummaryFormatId.begin(), kSummaryFormatId.end(), bytes.begin() + entry))
            continue;
        const std::size_t offset = get32(bytes, entry + 16);
        if (!fits(bytes, offset, 8)) return std::nullopt;
        const std::size_t size = get32(bytes, offset);
        if (size < 8 || !fits(bytes, offset, size)) return std::nullopt;
        return bytes.subspan(offset, size);
    }
    return std::nullopt;
}

} // namespace

Bytes EncodeSummaryInformation(const SummaryInformation& summary) {
    // The values first, with offsets counted from the first value; the table
    // in front of them is fixed up afterwards.
    Bytes values;
    std::vector<std::pair<std::uint32_t, std::size_t>> table;
    forEachProperty(summary, [&](std::uint32_t id, const auto& value) {
        table.emplace_back(id, values.size());
        putValue(values, value);
    });
    const std::size_t tableEnd = 8 + 8 * table.size();

    Bytes out;
    put16(out, kByteOrder);
    put16(out, 0); // format
    put32(out, kOsVersion);
    out.insert(out.end(), 16, 0); // class id
    put32(out, 1);                // one section
    out.insert(out.end(), kSummaryFormatId.begin(), kSummaryFormatId.end());
    put32(out, static_cast<std::uint32_t>(kHeaderSize + kSectionEntrySize));

    put32(out, static_cast<std::uint32_t>(tableEnd + values.size()));
    put32(out, static_cast<std::uint32_t>(table.size()));
    for (const auto& [id, offset] : table) {
        put32(out, id);
        put32(out, static_cast<std::uint32_t>(tableEnd + offset));
    }
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

std::optional<SummaryInformation> DecodeSummaryInformation(ByteSpan bytes) {
    const std::optional<ByteSpan> found = findSummarySection(bytes);
    if (!found) return std::nullopt;
    const ByteSpan section = *found;

    const std::uint32_t count = get32(section, 4);
    if ((section.size() - 8) / 8 < count) return std::nullopt;
    // Where each property we know starts (the first entry wins). Every entry,
    // known or not, must leave room for its type inside the section.
    std::array<std::optional<std::size_t>, kHighestId + 1> offsets;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t id = get32(section, 8 + 8 * i);
        const std::size_t offset = get32(section, 12 + 8 * i);
        if (!fits(section, offset, 4)) return std::nullopt;
        if (id <= kHighestId && !offsets[id]) offsets[id] = offset;
    }

    SummaryInformation summary;
    ValueReader reader(section);
    bool intact = true;
    forEachProperty(summary, [&](std::uint32_t id, auto& member) {
        if (intact && offsets[id]) intact = reader.read(*offsets[id], member);
        if (id == 1) reader.setCodePage(summary.codePage);
    });
    if (!intact) return std::nullopt;

    // Strings held as Unicode have become Windows-1252 on the way in.
    const auto codePage = static_cast<std::uint16_t>(summary.codePage);
    if (codePage == kCodePageUtf16 || codePage == kCodePageUtf8)
        summary.codePage = kCodePageWindowsLatin;
    return summary;
}

void WriteSummaryInformation(const SummaryInformation& summary, CompoundStorage& root) {
    root.createStream(kSummaryInformationStream).replace(EncodeSummaryInformation(summary));
}

std::optional<SummaryInformation> ReadSummaryInformation(const CompoundStorage& root) {
    const CompoundStream* stream = root.openStream(kSummaryInformationStream);
    if (!stream) return std::nullopt;
    return DecodeSummaryInformation(stream->data());
}

} // namespace lawcrate
