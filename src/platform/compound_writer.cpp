/*
 * Lays a storage tree out as a version-3 compound file in one zeroed buffer. collect flattens the
 * tree depth first into Entry records that borrow each stream's bytes, and linkSiblings turns
 * every storage's children into a binary tree of sibling links. writeContainer then counts the
 * sectors each region needs, iterates the allocation-table size to a fixed point, and places the
 * directory, mini allocation table, mini stream, large streams, allocation table and extension in
 * that order. It writes the header last, once every start sector is known. The Entry data pointers
 * point into root's streams, so root must not change until writeContainer returns.
 */
#include "platform/compound_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/compound_directory.h"
#include "platform/unicode.h"

namespace lawcrate::compound {

namespace {

// A stream shorter than kMiniCutoff is stored in 64-byte mini sectors; one of exactly 4096 bytes
// or more takes whole 512-byte sectors.
constexpr std::size_t kSector = 512;
constexpr std::size_t kMiniSector = 64;
constexpr std::size_t kMiniCutoff = 4096;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kHeaderFatSlots = 109;
// Each sector holds 128 four-byte sector numbers; an extension sector uses 127 of them for table
// sectors and the last one to link to the next extension sector.
constexpr std::size_t kIdsPerSector = kSector / 4;

// Reserved sector numbers stored in the allocation tables; kNoEntry has the same value but marks a
// missing sibling or child link in the directory.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

enum EntryType : std::uint8_t { kStorage = 1, kStream = 2, kRoot = 5 };

// One directory entry while it is being built: children holds indexes into the entries vector,
// linkSiblings fills left, right and child, and the layout pass fills start.
struct Entry {
    std::u16string name;
    EntryType type = kStream;
    // Points at the stream's own buffer inside the CompoundStorage tree; nothing is copied until
    // the memcpy into the output.
    const Bytes* data = nullptr; // streams only
    std::vector<std::uint32_t> children;
    std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

// Surrogate example: U+1F600 minus 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 +
// 0x200 = 0xDE00.
std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = unicode::decodeUtf8(utf8, pos);
        // A malformed byte sequence becomes U+FFFD instead of failing the write.
        if (c == unicode::kInvalid) c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The container's order of sibling names: shorter first, then by code unit
// with ASCII letters folded to upper case.
bool precedes(const std::u16string& a, const std::u16string& b) {
    // For example, "Zip" precedes "abcd" because it is shorter, and "abc" precedes "ABD" because C
    // comes before D once both are upper case.
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto upper = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? c - 32 : c; };
        if (upper(a[i]) != upper(b[i])) return upper(a[i]) < upper(b[i]);
    }
    return false;
}

// Numbers entries depth first, so a storage's whole subtree is numbered before its next sibling;
// self is the index of storage's own entry.
void collect(const CompoundStorage& storage, std::uint32_t self, std::vector<Entry>& entries) {
    for (const CompoundStorage::Entry& child : storage.children()) {
        const auto index = static_cast<std::uint32_t>(entries.size());
        Entry e;
        e.name = toUtf16(child.name);
        e.type = child.isStorage ? kStorage : kStream;
        if (!child.isStorage) {
            // children() has just reported this name as a stream, so the lookup finds it.
            e.data = &storage.openStream(child.name)->data();
            e.size = e.data->size();
        }
        entries.push_back(std::move(e));
        // This indexes entries again instead of keeping a reference, because push_back may have
        // moved the vector.
        entries[self].children.push_back(index);
        if (child.isStorage) collect(*storage.openStorage(child.name), index, entries);
    }
}

// Links sorted[first, last) as a balanced tree; returns its top.
std::uint32_t linkSiblings(std::vector<Entry>& entries, const std::vector<std::uint32_t>& sorted,
                           std::size_t first, std::size_t last) {
    // With five sorted names the top is index 2, its left subtree is [0,2) with top 1, and its
    // right subtree is [3,5) with top 4, so the depth stays logarithmic.
    if (first >= last) return kNoEntry;
    const std::size_t middle = first + (last - first) / 2;
    Entry& top = entries[sorted[middle]];
    top.left = linkSiblings(entries, sorted, first, middle);
    top.right = linkSiblings(entries, sorted, middle + 1, last);
    return sorted[middle];
}

// Rounds up, and zero bytes need zero sectors: 4095 bytes in 64-byte units is (4095 + 63) / 64 =
// 64.
std::size_t sectorsFor(std::uint64_t bytes, std::size_t unit) {
    return static_cast<std::size_t>((bytes + unit - 1) / unit);
}

// put16, put32 and put64 write little-endian.
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

[[noreturn]] void tooLarge(const std::string& why) {
    throw StorageError(StorageErrorCode::WriteFault,
                       "the tree is too large to store (" + why + ")");
}

} // namespace

Bytes writeContainer(const CompoundStorage& root) {
    // Entry 0 is the root, so collect starts numbering the tree's children at 1.
    std::vector<Entry> entries(1);
    entries[0].name = u"Root Entry";
    entries[0].type = kRoot;
    collect(root, 0, entries);
    if (entries.size() > kMaxEntries) tooLarge("too many entries");

    // This loop also runs for streams; with no children they get child = kNoEntry.
    for (Entry& e : entries) {
        if (e.children.size() > kMaxChildren) tooLarge("too many children");
        std::vector<std::uint32_t> sorted = e.children;
        // stable_sort keeps names that compare equal under precedes in creation order.
        std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
            return precedes(entries[a].name, entries[b].name);
        });
        e.child = linkSiblings(entries, sorted, 0, sorted.size());
    }

    // Where everything goes, in sectors after the header.
    std::size_t miniSectors = 0;
    std::vector<std::size_t> largeStreams;
    std::size_t largeSectors = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Empty streams take no sector and keep start = kEndOfChain.
        if (e.type != kStream || e.size == 0) continue;
        if (e.size < kMiniCutoff) {
            miniSectors += sectorsFor(e.size, kMiniSector);
        } else {
            largeStreams.push_back(i);
            largeSectors += sectorsFor(e.size, kSector);
        }
    }
    // An entry is 128 bytes, so a sector holds four; five entries need two directory sectors.
    const std::size_t directorySectors = sectorsFor(entries.size() * kEntrySize, kSector);
    // The mini table holds one four-byte link per mini sector, and the mini stream is rounded up
    // to whole sectors.
    const std::size_t miniFatSectors = sectorsFor(miniSectors * 4, kSector);
    const std::size_t miniStreamSectors = sectorsFor(miniSectors * kMiniSector, kSector);
    const std::size_t dataSectors =
        directorySectors + miniFatSectors + miniStreamSectors + largeSectors;
    std::size_t fatSectors = 0, difatSectors = 0;
    // The allocation table must also cover its own sectors and the extension sectors, so their
    // count is iterated until it stops changing. With 300 data sectors: ceil(1200 / 512) = 3 table
    // sectors, then ceil(1212 / 512) = 3, so it stops.
    for (;;) {
        const std::size_t total = dataSectors + fatSectors + difatSectors;
        const std::size_t needFat = sectorsFor(total * 4, kSector);
        // The header lists the first 109 table sectors and each extension sector lists 127 more;
        // 200 table sectors need ceil(91 / 127) = 1 extension sector.
        const std::size_t needDifat = needFat > kHeaderFatSlots
                                          ? sectorsFor(needFat - kHeaderFatSlots, kIdsPerSector - 1)
                                          : 0;
        if (needFat == fatSectors && needDifat == difatSectors) break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const std::size_t totalSectors = dataSectors + fatSectors + difatSectors;
    // The extra sector is the header.
    if ((totalSectors + 1) * kSector > kMaxFileSize) tooLarge("beyond the largest file");

    Bytes out((totalSectors + 1) * kSector, 0);
    // Sector numbers count from just after the 512-byte header, so sector n starts at byte (n + 1)
    // * 512.
    auto sector = [&](std::size_t n) { return out.data() + (n + 1) * kSector; };
    std::vector<std::uint32_t> fat(fatSectors * kIdsPerSector, kFreeSector);
    // Links a run of consecutive sectors, each to the next, ending in kEndOfChain.
    auto chain = [&](std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            fat[first + i] =
                i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain;
    };

    // The directory takes sector 0, so its start is always written as 0.
    std::size_t next = 0;
    const std::size_t directoryStart = next;
    chain(next, directorySectors);
    next += directorySectors;
    const std::size_t miniFatStart = next;
    chain(next, miniFatSectors);
    next += miniFatSectors;
    const std::size_t miniStreamStart = next;
    chain(next, miniStreamSectors);
    next += miniStreamSectors;

    // Small streams, each a run of mini sectors in the mini stream.
    std::size_t mini = 0;
    // Small streams take consecutive mini sectors in entry order; a 100-byte stream takes 2,
    // linked mini to mini + 1 and then kEndOfChain.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.type != kStream || e.size == 0 || e.size >= kMiniCutoff) continue;
        const std::size_t count = sectorsFor(e.size, kMiniSector);
        e.start = static_cast<std::uint32_t>(mini);
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t link =
                k + 1 < count ? static_cast<std::uint32_t>(mini + k + 1) : kEndOfChain;
            put32(sector(miniFatStart) + (mini + k) * 4, link);
        }
        // The unused tail of a stream's last mini sector stays zero from the buffer's
        // initialisation.
        std::memcpy(sector(miniStreamStart) + mini * kMiniSector, e.data->data(), e.size);
        mini += count;
    }
    // The rest of the mini allocation table is free.
    for (std::size_t k = mini; k < miniFatSectors * kIdsPerSector; ++k)
        put32(sector(miniFatStart) + k * 4, kFreeSector);

    // Large streams follow the mini stream in the order collect found them; a partial last sector
    // is zero-padded.
    for (std::size_t i : largeStreams) {
        Entry& e = entries[i];
        const std::size_t count = sectorsFor(e.size, kSector);
        e.start = static_cast<std::uint32_t>(next);
        chain(next, count);
        std::memcpy(sector(next), e.data->data(), e.size);
        next += count;
    }

    // The table sectors are consecutive, so the whole table, including its own kFatSector marks,
    // is written as one run starting at fatStart.
    const std::size_t fatStart = next;
    for (std::size_t k = 0; k < fatSectors; ++k)
        fat[fatStart + k] = kFatSector;
    next += fatSectors;
    const std::size_t difatStart = next;
    for (std::size_t k = 0; k < difatSectors; ++k)
        fat[difatStart + k] = kDifatSector;
    for (std::size_t k = 0; k < fat.size(); ++k)
        put32(sector(fatStart) + k * 4, fat[k]);

    // The directory; its unused tail entries link nowhere.
    entries[0].start = miniSectors ? static_cast<std::uint32_t>(miniStreamStart) : kEndOfChain;
    // The root entry describes the mini stream: its first sector and its length in whole mini
    // sectors.
    entries[0].size = miniSectors * kMiniSector;
    // Every slot in the directory sectors gets empty links first, including the unused slots past
    // the last entry; with 5 entries the 8 slots leave 3 unused.
    for (std::size_t k = 0; k < directorySectors * kSector / kEntrySize; ++k) {
        std::uint8_t* p = sector(directoryStart) + k * kEntrySize;
        put32(p + 0x44, kNoEntry);
        put32(p + 0x48, kNoEntry);
        put32(p + 0x4C, kNoEntry);
        if (k >= entries.size()) continue;
        const Entry& e = entries[k];
        for (std::size_t c = 0; c < e.name.size(); ++c)
            put16(p + 2 * c, static_cast<std::uint16_t>(e.name[c]));
        // The length is in bytes and counts the terminating zero unit, which the zeroed buffer
        // supplies: "Root Entry" is 10 units, giving 22.
        put16(p + 0x40, static_cast<std::uint16_t>((e.name.size() + 1) * 2));
        p[0x42] = e.type;
        p[0x43] = 1; // black
        put32(p + 0x44, e.left);
        put32(p + 0x48, e.right);
        put32(p + 0x4C, e.child);
        // A storage records start sector 0; an empty stream keeps kEndOfChain.
        put32(p + 0x74, e.type == kStorage ? 0 : e.start);
        put64(p + 0x78, e.size);
    }

    // The header, with the first 109 allocation-table sectors; the others
    // are listed in the extension sectors, 127 to a sector and a link.
    std::uint8_t* h = out.data();
    static constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h, kSignature, sizeof kSignature);
    put16(h + 0x18, 0x003E);
    put16(h + 0x1A, 0x0003);
    put16(h + 0x1C, 0xFFFE);
    // The two shifts match kSector and kMiniSector: 2^9 = 512 and 2^6 = 64.
    put16(h + 0x1E, 9);
    put16(h + 0x20, 6);
    put32(h + 0x2C, static_cast<std::uint32_t>(fatSectors));
    put32(h + 0x30, static_cast<std::uint32_t>(directoryStart));
    put32(h + 0x38, static_cast<std::uint32_t>(kMiniCutoff));
    // Without small streams there is no mini table, and its start is written as the end of a
    // chain.
    put32(h + 0x3C, miniFatSectors ? static_cast<std::uint32_t>(miniFatStart) : kEndOfChain);
    put32(h + 0x40, static_cast<std::uint32_t>(miniFatSectors));
    put32(h + 0x44, difatSectors ? static_cast<std::uint32_t>(difatStart) : kEndOfChain);
    put32(h + 0x48, static_cast<std::uint32_t>(difatSectors));
    // Header slots beyond the table's real sector count are marked free.
    for (std::size_t k = 0; k < kHeaderFatSlots; ++k)
        put32(h + 0x4C + k * 4,
              k < fatSectors ? static_cast<std::uint32_t>(fatStart + k) : kFreeSector);
    // listed counts the table sectors already named. Each extension sector continues from there,
    // so with 200 table sectors the header names 109 and one extension sector names 91 and leaves
    // 36 free.
    std::size_t listed = kHeaderFatSlots;
    for (std::size_t d = 0; d < difatSectors; ++d) {
        std::uint8_t* p = sector(difatStart + d);
        for (std::size_t k = 0; k < kIdsPerSector - 1; ++k, ++listed)
            put32(p + k * 4, listed < fatSectors ? static_cast<std::uint32_t>(fatStart + listed)
                                                 : kFreeSector);
        put32(p + (kIdsPerSector - 1) * 4,
              d + 1 < difatSectors ? static_cast<std::uint32_t>(difatStart + d + 1) : kEndOfChain);
    }
    return out;
}

} // namespace lawcrate::compound
