/*
 * Checks the stored byte form of two interview records, a page record and the flow flags. Each
 * test writes a record into an Archive built on an empty ClassRegistry and compares the bytes with
 * a fixed list. It then reads those bytes back through a second Archive and checks the loaded
 * fields. The page test also damages a copy of the stream and expects ArchiveError on reading it.
 */
#include <gtest/gtest.h>

#include "interview/interview_records.h"
#include "store/archive.h"

namespace lawcrate {
namespace {

using Bytes = std::vector<std::uint8_t>;

const ClassRegistry& noClasses() {
    static const ClassRegistry none;
    return none;
}

TEST(InterviewRecords, PageRecordStoredForm) {
    CIVQData page;
    page.screen = 3;
    page.instance = 1;
    page.seriesPosition = 2;
    page.status = PageStatus::PassEnd;
    page.complete = 1;
    page.firstFieldNumber = 7;
    page.seriesPage = 1;
    page.templateName = "Kids";
    page.fields = {7, 8};
    Archive out(noClasses());
    page.Serialize(out);
    // Seven little-endian words (screen 3, instance 1, series position 2, status 4, complete 1,
    // first field 7, series page 1) come first, then a one-byte name length 4 and "Kids", then the
    // field count 2 and the words 7 and 8.
    const Bytes expected{3, 0, 1,   0,   2,   0,   4, 0, 1, 0, 7, 0, 1,
                         0, 4, 'K', 'i', 'd', 's', 2, 0, 7, 0, 8, 0};
    EXPECT_EQ(out.bytes(), expected);

    CIVQData loaded;
    Archive in(out.bytes(), noClasses());
    loaded.Serialize(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(loaded.fields, page.fields);
    EXPECT_EQ(loaded.templateName, "Kids");
    EXPECT_EQ(loaded.status, PageStatus::PassEnd);

    // A field count the stream cannot hold fails before anything is allocated.
    Bytes damaged(expected.begin(), expected.end() - 6);
    // Cutting six bytes drops the count word and both field words; the two pushed bytes make a
    // count of 0x7FFF, that is 32767 words, with no bytes left behind them.
    damaged.push_back(0xFF);
    damaged.push_back(0x7F);
    Archive bad(damaged, noClasses());
    CIVQData broken;
    EXPECT_THROW(broken.Serialize(bad), ArchiveError);
}

TEST(InterviewRecords, FlowFlagsStartAndTravelInTheirOrder) {
    CIVQDecisions flags;
    EXPECT_EQ(flags.replayAllowed, 1);
    EXPECT_EQ(flags.reviewDone, 1);
    EXPECT_EQ(flags.firstIncompletePage, -1);
    EXPECT_EQ(flags.newSeries, 0);

    flags.singleStep = 1;    // 14th flag, stored last
    flags.reviewCursor = -1; // 15th, stored 14th
    flags.seriesPositionCounter = 9;
    Archive out(noClasses());
    flags.Serialize(out);
    Bytes b = out.bytes();
    ASSERT_EQ(b.size(), 32u);
    auto wordAt = [&](int i) { return b[2 * i] | (b[2 * i + 1] << 8); };
    EXPECT_EQ(wordAt(6), 1);       // replay allowed
    EXPECT_EQ(wordAt(11), 9);      // series position counter
    EXPECT_EQ(wordAt(13), 0xFFFF); // review cursor
    EXPECT_EQ(wordAt(14), 0xFFFF); // first incomplete page
    EXPECT_EQ(wordAt(15), 1);      // single step

    CIVQDecisions loaded;
    // Zeroing replayAllowed first shows that the 1 read back comes from the stream, not from the
    // constructor's default.
    loaded.replayAllowed = 0;
    Archive in(b, noClasses());
    loaded.Serialize(in);
    EXPECT_EQ(loaded.reviewCursor, -1);
    EXPECT_EQ(loaded.firstIncompletePage, -1);
    EXPECT_EQ(loaded.singleStep, 1);
    EXPECT_EQ(loaded.replayAllowed, 1);
}

} // namespace
} // namespace lawcrate
