/*
 * The shifts live in a Fenwick tree, so addFrom and owedAt each walk a logarithmic number of
 * nodes.
 */
#include "document/pending_shifts.h"

namespace lawcrate {

void PendingShifts::reset(std::size_t size) {
    tree_.assign(size, 0);
    any_ = false;
}

void PendingShifts::addFrom(std::size_t index, std::int64_t delta) {
    if (delta == 0 || index >= tree_.size()) return;
    any_ = true;
    // i & (~i + 1) is the lowest set bit of i; for example, index 2 in a size of 8 updates nodes
    // 3, 4 and 8.
    for (std::size_t i = index + 1; i <= tree_.size(); i += i & (~i + 1))
        tree_[i - 1] += delta;
}

std::int64_t PendingShifts::owedAt(std::size_t index) const {
    if (!any_) return 0;
    std::int64_t sum = 0;
    // An index at or past the end reads the last entry, which is the sum of every shift.
    for (std::size_t i = index < tree_.size() ? index + 1 : tree_.size(); i > 0; i -= i & (~i + 1))
        sum += tree_[i - 1];
    return sum;
}

} // namespace lawcrate
