#pragma once
// Amounts still owed to a run of numbers, each added to every entry from
// some index on. Adding and asking what one entry is owed both cost a
// logarithm of the run's length (a Fenwick tree over the differences), so
// that moving everything after a point need not touch what follows it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lawcrate {

class PendingShifts {
  public:
    // size entries, none owed anything.
    void reset(std::size_t size);
    std::size_t size() const { return tree_.size(); }
    // Every entry from index on is owed delta more; an index at or past the
    // end concerns no entry.
    void addFrom(std::size_t index, std::int64_t delta);
    // What entry index is owed.
    std::int64_t owedAt(std::size_t index) const;
    // Whether any entry is owed anything (or was, until the next reset).
    bool any() const { return any_; }

  private:
    std::vector<std::int64_t> tree_; // tree_[i - 1] covers node i
    bool any_ = false;
};

} // namespace lawcrate
