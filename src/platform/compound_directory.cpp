/*
 * Checks a compound file image in memory before any other reader sees it. scanDirectory refuses
 * oversized input, then one Scanner runs its steps in a fixed order: the header gives the sector
 * size and count, the allocation table is gathered from header slots and the index chain, the
 * directory's sectors are followed through that table, and the entry tree is walked without
 * recursion into a flat Directory whose nodes name their children by index. The later steps read
 * state the earlier ones set, and any inconsistency ends the scan through fail. A last pass
 * refuses two children of one storage whose names differ only in ASCII case.
 */
#include "platform/compound_directory.h"

#include <algorithm>

#include "platform/storage_error.h"
#include "platform/unicode.h"

namespace lawcrate::compound {

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
// Header slots that list allocation table sectors directly; any further ones come from the index
// chain read in readFat.
constexpr std::size_t kHeaderFatSlots = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;

[[noreturn]] void fail(const std::string& why) {
    throw StorageError(StorageErrorCode::InvalidFormat, "not an intact compound file: " + why);
}

// Little-endian reads: bytes 0x34, 0x12 give 0x1234. Callers keep p and the bytes after it inside
// the buffer.
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Must agree with compoundNamesEqual: ASCII letters only.
std::string foldName(const std::string& name) {
    // Folds only a-z so that sorting folded names finds exactly the pairs compoundNamesEqual calls
    // equal; bytes of non-ASCII UTF-8 stay as they are, so accented capitals and small letters
    // count as different.
    std::string folded = name;
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return folded;
}

// Borrows the image without owning it, so data must outlive scan. fat_ and dirSectors_ are only
// appended to, so each Scanner is good for one scan.
class Scanner {
  public:
    Scanner(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    Directory scan() {
        readHeader();
        readFat();
        readDirectoryChain();
        Directory dir = walkTree();
        rejectDuplicateNames(dir);
        return dir;
    }

  private:
    // Sector 0 starts right after the header, which takes one whole sector: with 512-byte sectors,
    // sector 3 starts at 512 + 3 * 512 = 2048. Callers check index < sectorCount_ first, which
    // keeps the whole sector inside the buffer.
    const std::uint8_t* sector(std::uint32_t index) const {
        return data_ + sectorSize_ + std::size_t{index} * sectorSize_;
    }

    void readHeader() {
        // Every header field read below lies in the first 512 bytes, so this one check covers them
        // all.
        if (size_ < kHeaderSize) fail("shorter than its header");
        if (!std::equal(std::begin(kSignature), std::end(kSignature), data_)) fail("no signature");
        if (le16(data_ + 0x1C) != 0xFFFE) fail("bad byte order mark");
        const unsigned shift = le16(data_ + 0x1E);
        // 512 and 4096 are the only sector sizes ever written; anything else
        // is damage, and huge ones would make libgsf allocate without bound.
        if (shift != 9 && shift != 12) fail("bad sector size");
        if (le16(data_ + 0x20) != 6) fail("bad mini sector size");
        if (le32(data_ + 0x38) != 4096) fail("bad mini stream cutoff");
        sectorSize_ = std::size_t{1} << shift;
        // Only whole sectors after the header count: 512-byte sectors and a 2000-byte file give
        // (2000 - 512) / 512 = 2; the partial tail is ignored.
        sectorCount_ = size_ > sectorSize_ ? (size_ - sectorSize_) / sectorSize_ : 0;
    }

    void readFat() {
        const std::uint32_t fatCount = le32(data_ + 0x2C);
        const std::uint32_t difatCount = le32(data_ + 0x48);
        // Capping both counts by the number of sectors also bounds the vectors filled below by the
        // file size.
        if (fatCount == 0 || fatCount > sectorCount_) fail("bad allocation table size");
        if (difatCount > sectorCount_) fail("bad allocation table index size");

        std::vector<std::uint32_t> fatSectors;
        fatSectors.reserve(fatCount);
        for (std::size_t i = 0; i < kHeaderFatSlots && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(le32(data_ + 0x4C + 4 * i));

        // Each index sector holds sector numbers in all but its last four bytes, which name the
        // next index sector; 512-byte sectors give 127 slots.
        const std::size_t slotsPerDifat = sectorSize_ / 4 - 1;
        std::uint32_t next = le32(data_ + 0x44);
        // Bounded by difatCount, so a looping index chain still ends.
        for (std::uint32_t n = 0; n < difatCount && fatSectors.size() < fatCount; ++n) {
            if (next >= sectorCount_) fail("allocation table index leaves the file");
            const std::uint8_t* s = sector(next);
            for (std::size_t i = 0; i < slotsPerDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(le32(s + 4 * i));
            next = le32(s + 4 * slotsPerDifat);
        }
        if (fatSectors.size() < fatCount) fail("allocation table index too short");

        const std::size_t perSector = sectorSize_ / 4;
        fat_.reserve(fatSectors.size() * perSector);
        // Tables are appended in order, so fat_[k] is the sector that follows sector k in its
        // chain.
        for (std::uint32_t fs : fatSectors) {
            if (fs >= sectorCount_) fail("allocation table sector leaves the file");
            const std::uint8_t* s = sector(fs);
            for (std::size_t i = 0; i < perSector; ++i)
                fat_.push_back(le32(s + 4 * i));
        }
    }

    void readDirectoryChain() {
        // Each sector may be visited once, so the walk ends within sectorCount_ steps; both bounds
        // are checked because fat_ may be longer than the file.
        std::vector<bool> seen(sectorCount_);
        std::uint32_t cur = le32(data_ + 0x30);
        while (cur != kEndOfChain) {
            if (cur >= sectorCount_ || cur >= fat_.size()) fail("directory leaves the file");
            if (seen[cur]) fail("directory chain loops");
            seen[cur] = true;
            dirSectors_.push_back(cur);
            cur = fat_[cur];
        }
        if (dirSectors_.empty()) fail("no directory");
        // Two 512-byte directory sectors hold 2 * 4 = 8 entries.
        entryCount_ = dirSectors_.size() * (sectorSize_ / kEntrySize);
    }

    const std::uint8_t* entry(std::size_t index) const {
        const std::size_t perSector = sectorSize_ / kEntrySize;
        return sector(dirSectors_[index / perSector]) + (index % perSector) * kEntrySize;
    }

    // The byte length at 0x40 counts the terminator: "Ab" is stored with length 6, three units
    // whose last is zero, and the loop reads the first two. A high surrogate pairs only with a low
    // one before the terminator; any surrogate left alone is refused.
    static std::string entryName(const std::uint8_t* e) {
        const std::size_t bytes = le16(e + 0x40);
        if (bytes < 2 || bytes > 64 || bytes % 2 != 0) fail("bad name length");
        const std::size_t units = bytes / 2;
        if (le16(e + bytes - 2) != 0) fail("name without terminator");
        std::string name;
        for (std::size_t i = 0; i + 1 < units; ++i) {
            char32_t u = le16(e + 2 * i);
            if (u == 0) fail("name with a zero inside");
            if (u >= 0xD800 && u <= 0xDBFF && i + 2 < units) {
                const char32_t low = le16(e + 2 * (i + 1));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            if (u >= 0xD800 && u <= 0xDFFF) fail("name with a broken surrogate pair");
            unicode::appendUtf8(name, u);
        }
        // Names read from files must pass the same rule as names callers create, including its
        // 31-unit limit.
        if (!isValidName(name)) fail("invalid name");
        return name;
    }

    // Flattens the tree with an explicit stack. Each Pending entry carries the node it belongs
    // under, the links followed to reach it and the storages enclosing it; sibling links add
    // entries to the same parent, a storage's child link starts its contents, so node order
    // follows the stack, not the names.
    Directory walkTree() {
        const std::uint8_t* root = entry(0);
        if (root[0x42] != kTypeRoot) fail("no root entry");
        // libgsf would read siblings of the root as further roots, and lose them.
        if (le32(root + 0x44) != kNoEntry || le32(root + 0x48) != kNoEntry)
            fail("root entry with siblings");
        if (le32(root + 0x78) > size_) fail("mini stream larger than the file");

        struct Pending {
            std::uint32_t entry;
            std::size_t parent;
            std::size_t linkDepth;
            std::size_t storageDepth;
        };
        Directory dir;
        dir.nodes.emplace_back();
        dir.nodes[0].isStorage = true;
        // Each entry is visited at most once, so the loop ends after at most entryCount_ visits;
        // marking the root keeps any link from leading back to it.
        std::vector<bool> seen(entryCount_);
        seen[0] = true;
        std::vector<Pending> pending;
        if (le32(root + 0x4C) != kNoEntry) pending.push_back({le32(root + 0x4C), 0, 1, 1});

        while (!pending.empty()) {
            const Pending p = pending.back();
            pending.pop_back();
            if (p.entry >= entryCount_) fail("directory link leaves the directory");
            if (seen[p.entry]) fail("directory tree loops");
            seen[p.entry] = true;
            // A chain of 4097 sibling links fails here.
            if (p.linkDepth > kMaxLinkDepth) fail("directory tree too deep");

            const std::uint8_t* e = entry(p.entry);
            const std::uint8_t type = e[0x42];
            if (type != kTypeStorage && type != kTypeStream) fail("bad entry type");
            DirectoryNode node;
            node.name = entryName(e);
            node.isStorage = type == kTypeStorage;
            const std::uint32_t child = le32(e + 0x4C);
            if (node.isStorage) {
                // Children of the root have depth 1, so a storage found at depth 256 is refused.
                if (p.storageDepth >= kMaxStorageDepth) fail("storages nested too deep");
            } else {
                node.streamSize = le32(e + 0x78);
                if (node.streamSize > size_) fail("stream larger than the file");
                if (child != kNoEntry) fail("stream with children");
            }
            const std::size_t index = dir.nodes.size();
            // index is the node count before this push, so with the root at most 65537 nodes are
            // kept.
            if (index > kMaxEntries) fail("too many entries");
            if (dir.nodes[p.parent].children.size() >= kMaxChildren) fail("too many children");
            dir.nodes.push_back(std::move(node));
            dir.nodes[p.parent].children.push_back(index);

            for (std::uint32_t sibling : {le32(e + 0x44), le32(e + 0x48)}) {
                if (sibling != kNoEntry)
                    pending.push_back({sibling, p.parent, p.linkDepth + 1, p.storageDepth});
            }
            // node has been moved into the vector, so its kind is read back from there.
            if (dir.nodes[index].isStorage && child != kNoEntry)
                pending.push_back({child, index, p.linkDepth + 1, p.storageDepth + 1});
        }
        return dir;
    }

    // In each storage, equal neighbours after sorting folded names mean a duplicate: "Data" and
    // "DATA" both become "DATA". Streams have no children and pass.
    static void rejectDuplicateNames(const Directory& dir) {
        for (const DirectoryNode& node : dir.nodes) {
            std::vector<std::string> names;
            names.reserve(node.children.size());
            for (std::size_t c : node.children)
                names.push_back(foldName(dir.nodes[c].name));
            std::sort(names.begin(), names.end());
            if (std::adjacent_find(names.begin(), names.end()) != names.end())
                fail("two entries of the same name");
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t sectorSize_ = 0;
    std::size_t sectorCount_ = 0;
    // Successor of each sector, filled by readFat and followed by readDirectoryChain.
    std::vector<std::uint32_t> fat_;
    // Directory sectors in chain order; entry maps an entry index to its bytes through them.
    std::vector<std::uint32_t> dirSectors_;
    std::size_t entryCount_ = 0;
};

} // namespace

// The size cap comes first so that no step below works on a huge image.
Directory scanDirectory(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxFileSize) fail("too large");
    return Scanner(data, size).scan();
}

// Counts UTF-16 units, not bytes: code points from 0x10000 take two, so sixteen of them make 32
// units and are refused. Empty names and invalid UTF-8 are refused too.
bool isValidName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < name.size()) {
        const char32_t cp = unicode::decodeUtf8(name, pos);
        if (cp == unicode::kInvalid || cp == 0 || cp == '/' || cp == '\\' || cp == ':' || cp == '!')
            return false;
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units <= 31;
}

} // namespace lawcrate::compound
