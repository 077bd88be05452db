/*
 * Tests AnswerStore through the streams it leaves in a CompoundFile: an index stream and one page
 * stream per page number, decoded here by a small little-endian Reader rather than by the store.
 * The fixture opens a store on an in-memory file before each test. The tests cover round trips of
 * every value kind, pages of 75 values, renumbering and reuse of freed locations on delete,
 * eviction under a page budget, reopening from disk, refusal of damaged streams, and the write
 * that happens when the store is destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "answers/answer_store.h"
#include "store/archive.h"
#include "support/answer_printing.h"

namespace lawcrate {
namespace {

// The token used for most tests; kToken + 1 and kToken + 2 serve as other tokens.
constexpr std::uint32_t kToken = 0x4D414E42; // "BNAM"

// Reads the streams back from their documented layout, independently of the
// store's own reader.
struct Reader {
    // b.at throws past the end, so a stream that is too short fails the test instead of being read
    // out of bounds.
    const Bytes& b;
    std::size_t at = 0;
    std::uint16_t word() {
        std::uint16_t v = b.at(at) | (b.at(at + 1) << 8);
        at += 2;
        return v;
    }
    std::uint32_t dword() {
        // The low word is read into its own variable so that it is certainly read first; within
        // one expression the order of the two calls would be unspecified.
        std::uint32_t low = word();
        return low | (std::uint32_t(word()) << 16);
    }
};

struct DecodedIndex {
    struct Entry {
        std::uint32_t token;
        std::uint16_t instance, page, slot;
    };
    std::vector<Entry> entries;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> freeList;
    std::uint16_t currentPage = 0, pageFull = 0;
};

// Layout: an entry count, then per entry a 4-byte token and the words instance, page and slot; a
// free count, then page and slot pairs; then the current page and the page-full word. Every byte
// must be used up.
DecodedIndex decodeIndex(const Bytes& bytes) {
    Reader r{bytes};
    DecodedIndex index;
    for (std::uint16_t n = r.word(); n > 0; --n) {
        DecodedIndex::Entry e;
        e.token = r.dword();
        e.instance = r.word();
        e.page = r.word();
        e.slot = r.word();
        index.entries.push_back(e);
    }
    for (std::uint16_t f = r.word(); f > 0; --f) {
        // Read before the second word for the same reason as in dword: the order in which function
        // arguments are evaluated is unspecified.
        std::uint16_t page = r.word();
        index.freeList.emplace_back(page, r.word());
    }
    index.currentPage = r.word();
    index.pageFull = r.word();
    EXPECT_EQ(r.at, bytes.size());
    return index;
}

// Each value as its type word and the bytes that follow it.
std::vector<std::pair<std::uint16_t, Bytes>> decodePage(const Bytes& bytes) {
    Reader r{bytes};
    std::vector<std::pair<std::uint16_t, Bytes>> values;
    for (std::uint16_t n = r.word(); n > 0; --n) {
        std::uint16_t type = r.word();
        // Values of type 2, 3 and 5 have 2, 4 and 8 bytes, text (8) has a 4-byte byte length in
        // front, and any other type, such as the empty value 0, has no bytes.
        std::size_t size = type == 2 ? 2 : type == 3 ? 4 : type == 5 ? 8 : 0;
        if (type == 8) size = r.dword();
        values.emplace_back(type, Bytes(bytes.begin() + r.at, bytes.begin() + r.at + size));
        r.at += size;
    }
    EXPECT_EQ(r.at, bytes.size());
    return values;
}

const Bytes& streamOf(const CompoundStorage& root, const std::string& name) {
    // A static empty Bytes keeps the returned reference valid when the stream does not exist.
    static const Bytes none;
    const CompoundStream* s = root.openStream(name);
    return s ? s->data() : none;
}

class AnswerStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(store.OpenStore(file->root()), kStoreOk); }
    AnswerValue get(std::uint32_t token, std::uint16_t instance) {
        AnswerValue v;
        EXPECT_EQ(store.Get(token, instance, v), kStoreOk) << token << "/" << instance;
        return v;
    }
    // file is declared before store, so the store is destroyed first, while the file it writes
    // into on destruction still exists.
    std::unique_ptr<CompoundFile> file = CompoundFile::createInMemory();
    AnswerStore store;
};

TEST_F(AnswerStoreTest, ANewStoreIsEmpty) {
    AnswerValue v;
    EXPECT_EQ(store.Count(kToken), 0);
    EXPECT_EQ(store.Get(kToken, 0, v), kStoreNoEntry);
    EXPECT_EQ(store.Delete(kToken, 0), kStoreNoEntry);
    // Opening a fresh root already creates the index stream, even with no values in it.
    EXPECT_NE(file->root().openStream("DATAINDEX"), nullptr);
    EXPECT_EQ(store.OpenStore(file->root()), kStoreOk); // a second open does nothing
}

TEST_F(AnswerStoreTest, EveryFormComesBackAsStored) {
    const AnswerValue values[] = {
        AnswerValue(),
        AnswerValue::word(1),
        AnswerValue::date(2451545),
        AnswerValue::number(1234.5),
        AnswerValue::text(""),
        AnswerValue::text("Caf\xE9 \x80 5"), // Windows-1252: e acute and the euro sign
        AnswerValue::text(std::string(70000, 'x')),
    };
    for (std::uint16_t i = 0; i < std::size(values); ++i)
        ASSERT_EQ(store.Put(values[i], kToken, i), kStoreOk);
    for (std::uint16_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(get(kToken, i), values[i]);
    EXPECT_EQ(store.Put(AnswerValue::word(7), kToken, 1), kStoreOk); // replaces in place
    EXPECT_EQ(get(kToken, 1), AnswerValue::word(7));
    // The count is unchanged, so putting an existing instance again does not add one.
    EXPECT_EQ(store.Count(kToken), std::size(values));
}

TEST_F(AnswerStoreTest, TextIsStoredAsUtf16) {
    ASSERT_EQ(store.Put(AnswerValue::text("abc"), kToken, 0), kStoreOk);
    ASSERT_EQ(store.Put(AnswerValue::text("\x80"), kToken, 1), kStoreOk);
    // Flush is needed before the streams are read, since pages and index are only written out
    // then.
    ASSERT_EQ(store.Flush(), kStoreOk);
    auto page = decodePage(streamOf(file->root(), "CVDXM#0"));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].first, 8);
    EXPECT_EQ(page[0].second, (Bytes{'a', 0, 'b', 0, 'c', 0}));
    EXPECT_EQ(page[1].second, (Bytes{0xAC, 0x20})); // U+20AC
}

// 76 values: 75 fill page 0, and the 76th goes to slot 0 of page 1, which becomes the current page
// and is not full.
TEST_F(AnswerStoreTest, PagesHoldSeventyFiveValues) {
    for (std::uint16_t i = 0; i < 76; ++i)
        ASSERT_EQ(store.Put(AnswerValue::word(i), kToken, i), kStoreOk);
    ASSERT_EQ(store.Flush(), kStoreOk);
    auto page0 = decodePage(streamOf(file->root(), "CVDXM#0"));
    auto page1 = decodePage(streamOf(file->root(), "CVDXM#1"));
    EXPECT_EQ(page0.size(), 75u);
    ASSERT_EQ(page1.size(), 1u);
    // Word 75 stored little-endian.
    EXPECT_EQ(page1[0].second, (Bytes{75, 0}));
    DecodedIndex index = decodeIndex(streamOf(file->root(), "DATAINDEX"));
    ASSERT_EQ(index.entries.size(), 76u);
    EXPECT_EQ(index.entries[75].page, 1);
    EXPECT_EQ(index.entries[75].slot, 0);
    EXPECT_EQ(index.entries[74].page, 0);
    EXPECT_EQ(index.entries[74].slot, 74);
    EXPECT_EQ(index.currentPage, 1);
    EXPECT_EQ(index.pageFull, 0);
}

TEST_F(AnswerStoreTest, DeleteRenumbersAndFreesItsLocation) {
    for (std::uint16_t i = 0; i < 3; ++i)
        ASSERT_EQ(store.Put(AnswerValue::number(i), kToken, i), kStoreOk);
    ASSERT_EQ(store.Put(AnswerValue::word(9), kToken + 1, 0), kStoreOk);
    // Slots were filled in order (kToken 0..2 in slots 0..2, kToken + 1 in slot 3), so deleting
    // instance 1 frees page 0 slot 1, and instance 2 becomes instance 1.
    ASSERT_EQ(store.Delete(kToken, 1), kStoreOk);
    EXPECT_EQ(store.Count(kToken), 2);
    EXPECT_EQ(get(kToken, 1), AnswerValue::number(2));
    AnswerValue v;
    EXPECT_EQ(store.Get(kToken, 2, v), kStoreNoEntry);
    EXPECT_EQ(get(kToken + 1, 0), AnswerValue::word(9)); // another token is left alone

    ASSERT_EQ(store.Flush(), kStoreOk);
    DecodedIndex index = decodeIndex(streamOf(file->root(), "DATAINDEX"));
    ASSERT_EQ(index.freeList.size(), 1u);
    EXPECT_EQ(index.freeList[0], (std::pair<std::uint16_t, std::uint16_t>{0, 1}));
    // The freed slot is left in the page as an empty value, so the slot numbers of the others do
    // not move.
    EXPECT_EQ(decodePage(streamOf(file->root(), "CVDXM#0"))[1].first, 0); // emptied

    // The next new value takes the freed location.
    ASSERT_EQ(store.Put(AnswerValue::text("new"), kToken + 2, 0), kStoreOk);
    ASSERT_EQ(store.Flush(), kStoreOk);
    index = decodeIndex(streamOf(file->root(), "DATAINDEX"));
    EXPECT_TRUE(index.freeList.empty());
    // The entry is last because entries are kept in order (an index out of order is refused below)
    // and kToken + 2 is the largest token.
    EXPECT_EQ(index.entries.back().token, kToken + 2);
    EXPECT_EQ(index.entries.back().slot, 1);
}

TEST_F(AnswerStoreTest, DeleteAcrossAGapOrphansNothing) {
    ASSERT_EQ(store.Put(AnswerValue::word(0), kToken, 0), kStoreOk);
    ASSERT_EQ(store.Put(AnswerValue::word(2), kToken, 2), kStoreOk);
    // Instances 0 and 2 exist without 1; deleting 0 moves 2 down to 1 instead of leaving it behind
    // the count.
    ASSERT_EQ(store.Delete(kToken, 0), kStoreOk);
    EXPECT_EQ(store.Count(kToken), 1);
    EXPECT_EQ(get(kToken, 1), AnswerValue::word(2));
}

TEST_F(AnswerStoreTest, ATightPageBudgetEvictsAndLosesNothing) {
    store.setPageBudget(2);
    // 600 values at 75 a page fill pages 0..7 exactly.
    const int count = 600; // eight pages
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(store.Put(AnswerValue::number(i * 1.5), kToken, static_cast<std::uint16_t>(i)),
                  kStoreOk);
    EXPECT_LE(store.cachedPageCount(), 2u);
    // Reading every seventh value from the end brings evicted pages back in; the budget must still
    // hold afterwards.
    for (int i = count - 1; i >= 0; i -= 7)
        EXPECT_EQ(get(kToken, static_cast<std::uint16_t>(i)), AnswerValue::number(i * 1.5));
    EXPECT_LE(store.cachedPageCount(), 2u);
    ASSERT_EQ(store.Flush(), kStoreOk);
    for (std::uint16_t p = 0; p < 8; ++p)
        EXPECT_EQ(decodePage(streamOf(file->root(), "CVDXM#" + std::to_string(p))).size(), 75u)
            << p;
}

TEST(AnswerStoreOnDisk, ValuesSurviveFlushCommitAndReopen) {
    std::string path = ::testing::TempDir() + "answers.lcr";
    {
        auto file = CompoundFile::create(path);
        AnswerStore store;
        ASSERT_EQ(store.OpenStore(file->root()), kStoreOk);
        for (std::uint16_t i = 0; i < 200; ++i)
            ASSERT_EQ(store.Put(AnswerValue::text("answer " + std::to_string(i)), kToken, i),
                      kStoreOk);
        ASSERT_EQ(store.Put(AnswerValue::date(2450000), kToken + 1, 0), kStoreOk);
        // With instance 0 deleted, 199 values remain and "answer 199" sits at instance 198 after
        // reopening.
        ASSERT_EQ(store.Delete(kToken, 0), kStoreOk);
        ASSERT_EQ(store.Flush(), kStoreOk);
        // commit comes after Flush, so that the streams the store has just written reach the file
        // on disk.
        file->commit();
    }
    auto file = CompoundFile::open(path, CompoundFile::Mode::ReadWriteExclusive);
    AnswerStore store;
    ASSERT_EQ(store.OpenStore(file->root()), kStoreOk);
    EXPECT_EQ(store.Count(kToken), 199);
    AnswerValue v;
    ASSERT_EQ(store.Get(kToken, 198, v), kStoreOk);
    EXPECT_EQ(v.asText(), "answer 199");
    ASSERT_EQ(store.Get(kToken + 1, 0, v), kStoreOk);
    EXPECT_EQ(v.asDate(), 2450000);
    std::remove(path.c_str());
}

// Streams as a damaged file may carry them.
Bytes words(std::initializer_list<std::uint32_t> items, std::initializer_list<int> widths) {
    Bytes out;
    auto w = widths.begin();
    for (std::uint32_t v : items) {
        // Each item is written little-endian in as many bytes as its width; widths must have at
        // least as many entries as items.
        int width = *w++;
        for (int i = 0; i < width; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return out;
}

TEST(AnswerStoreDamage, DamagedStreamsAreRefused) {
    // One entry (token 1, instance 0) at page 0 slot 0, no free locations.
    const Bytes goodIndex = words({1, 1, 0, 0, 0, 0, 0, 0}, {2, 4, 2, 2, 2, 2, 2, 2});
    const Bytes goodPage = words({1, 2, 7}, {2, 2, 2});
    struct Case {
        const char* name;
        Bytes index;
        Bytes page;
        // A damaged index is refused at OpenStore, while a damaged page shows only at Get;
        // getResult is unused when the open fails.
        int openResult;
        int getResult;
    } cases[] = {
        {"intact", goodIndex, goodPage, kStoreOk, kStoreOk},
        {"index one byte too long",
         [&] {
             Bytes b = goodIndex;
             b.push_back(0);
             return b;
         }(),
         goodPage, kStoreBadData, 0},
        {"index cut short", Bytes(goodIndex.begin(), goodIndex.end() - 1), goodPage, kStoreBadData,
         0},
        {"entry count past the end", words({3000, 1, 0, 0, 0}, {2, 4, 2, 2, 2}), goodPage,
         kStoreBadData, 0},
        {"entries out of order",
         words({2, 5, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}, {2, 4, 2, 2, 2, 4, 2, 2, 2, 2, 2, 2}),
         goodPage, kStoreBadData, 0},
        {"two entries at one location",
         words({2, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}, {2, 4, 2, 2, 2, 4, 2, 2, 2, 2, 2, 2}),
         goodPage, kStoreBadData, 0},
        {"a free location in use",
         words({1, 1, 0, 0, 0, 1, 0, 0, 0, 0}, {2, 4, 2, 2, 2, 2, 2, 2, 2, 2}), goodPage,
         kStoreBadData, 0},
        {"page one byte too long", goodIndex,
         [&] {
             Bytes b = goodPage;
             b.push_back(0);
             return b;
         }(),
         kStoreOk, kStoreBadData},
        {"slot beyond the page", goodIndex, words({0}, {2}), kStoreOk, kStoreBadData},
        {"value count past the end", goodIndex, words({900, 2, 7}, {2, 2, 2}), kStoreOk,
         kStoreBadData},
        {"value of an unknown type", goodIndex, words({1, 99, 7}, {2, 2, 2}), kStoreOk,
         kStoreBadData},
        {"text of an odd length", goodIndex, words({1, 8, 3, 0x61}, {2, 2, 4, 2}), kStoreOk,
         kStoreBadData},
        {"text longer than the page", goodIndex, words({1, 8, 0xFFFFFFF0}, {2, 2, 4}), kStoreOk,
         kStoreBadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = CompoundFile::createInMemory();
        file->root().createStream("DATAINDEX").replace(c.index);
        file->root().createStream("CVDXM#0").replace(c.page);
        AnswerStore store;
        ASSERT_EQ(store.OpenStore(file->root()), c.openResult);
        // After a refused open there is no store to read from, so Get is skipped.
        if (c.openResult != kStoreOk) continue;
        AnswerValue v;
        EXPECT_EQ(store.Get(1, 0, v), c.getResult);
    }
}

TEST(AnswerStoreDamage, NoPageLeftAfterTheLastFullPage) {
    auto file = CompoundFile::createInMemory();
    // No entries, no free locations, current page 0xFFFF and page full: there is no page number
    // after it, so Put fails and adds no entry.
    file->root().createStream("DATAINDEX").replace(words({0, 0, 0xFFFF, 1}, {2, 2, 2, 2}));
    AnswerStore store;
    ASSERT_EQ(store.OpenStore(file->root()), kStoreOk);
    EXPECT_EQ(store.Put(AnswerValue::word(1), kToken, 0), kStoreNoPageLeft);
    EXPECT_EQ(store.Count(kToken), 0);

    // The last page still takes values while it is not full.
    file->root().createStream("DATAINDEX").replace(words({0, 0, 0xFFFF, 0}, {2, 2, 2, 2}));
    AnswerStore last;
    ASSERT_EQ(last.OpenStore(file->root()), kStoreOk);
    EXPECT_EQ(last.Put(AnswerValue::word(1), kToken, 0), kStoreOk);
    ASSERT_EQ(last.Flush(), kStoreOk);
    EXPECT_EQ(decodePage(streamOf(file->root(), "CVDXM#65535")).size(), 1u);
}

TEST(AnswerStoreLifetime, DestroyingTheStoreWritesItsChanges) {
    auto file = CompoundFile::createInMemory();
    {
        AnswerStore store;
        ASSERT_EQ(store.OpenStore(file->root()), kStoreOk);
        // No Flush follows; only the destruction of the store at the end of the block writes the
        // index and the page.
        ASSERT_EQ(store.Put(AnswerValue::word(3), kToken, 0), kStoreOk);
    }
    EXPECT_EQ(decodeIndex(streamOf(file->root(), "DATAINDEX")).entries.size(), 1u);
    EXPECT_EQ(decodePage(streamOf(file->root(), "CVDXM#0")).size(), 1u);
}

} // namespace
} // namespace lawcrate
