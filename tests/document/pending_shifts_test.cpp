// Shifts owed to a run of numbers: whatever the additions, each entry is
// owed the sum of the additions made at or before its index, at every size
// (the tree's edges lie at powers of two).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/pending_shifts.h"

namespace lawcrate {
namespace {

TEST(PendingShifts, EachEntryIsOwedWhatWasAddedAtOrBeforeIt) {
    std::mt19937 random(7);
    for (std::size_t size : {1u, 2u, 3u, 7u, 8u, 9u, 16u, 33u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        PendingShifts shifts;
        shifts.reset(size);
        std::vector<std::int64_t> expected(size, 0);
        EXPECT_FALSE(shifts.any());
        for (int step = 0; step < 200; ++step) {
            const std::size_t from = random() % (size + 2); // past the end too
            const std::int64_t delta = static_cast<std::int64_t>(random() % 2001) - 1000;
            shifts.addFrom(from, delta);
            for (std::size_t i = from; i < size; ++i)
                expected[i] += delta;
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(shifts.owedAt(i), expected[i]) << "entry " << i << " at step " << step;
        }
        shifts.reset(size);
        EXPECT_FALSE(shifts.any());
        for (std::size_t i = 0; i < size; ++i)
            EXPECT_EQ(shifts.owedAt(i), 0);
    }
}

} // namespace
} // namespace lawcrate
