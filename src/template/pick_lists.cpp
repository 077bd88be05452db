/*
 * Reads and writes pick lists: PickLists stores a count, then a key word and a CStringList object
 * for each list, and each list stores its count and strings.
 */
#include "template/pick_lists.h"

#include "store/archive.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CStringList, "CStringList", Persistent, 0)

void CStringList::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        std::uint32_t n = ar.readCount(1);
        // Loading replaces any entries held before.
        entries.clear();
        entries.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            entries.push_back(ar.readString());
    } else {
        ar.writeCount(static_cast<std::uint32_t>(entries.size()));
        for (const auto& e : entries)
            ar.writeString(e);
    }
}

const CStringList* PickLists::FindPickList(std::uint16_t key) const {
    auto it = lists_.find(key);
    return it == lists_.end() ? nullptr : it->second.get();
}

void PickLists::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        lists_.clear();
        std::uint32_t n = ar.readCount(4); // key and reference
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint16_t key = ar.readWord();
            auto list = ar.ReadOwned<CStringList>();
            // A null reference is rejected, so every loaded key maps to a list.
            if (!list) throw ArchiveError(ArchiveCause::BadClass, "null pick list");
            lists_[key] = std::move(list); // a later list under the same key wins
        }
    } else {
        ar.writeCount(static_cast<std::uint32_t>(lists_.size()));
        // The map writes lists in ascending key order, whatever order they were read or set in.
        for (const auto& [key, list] : lists_) {
            ar.writeWord(key);
            ar.WriteObject(list.get());
        }
    }
}

} // namespace lawcrate
