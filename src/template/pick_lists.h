#pragma once
// The lists of choices offered for pick-list fields, by 16-bit key.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/persistent.h"

namespace lawcrate {

class CStringList : public Persistent {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;
    std::vector<std::string> entries; // display order, Windows-1252
};

class PickLists {
  public:
    void Serialize(Archive& ar);

    // The list for key, or null.
    const CStringList* FindPickList(std::uint16_t key) const;
    void set(std::uint16_t key, std::unique_ptr<CStringList> list) {
        lists_[key] = std::move(list);
    }
    const std::map<std::uint16_t, std::unique_ptr<CStringList>>& lists() const { return lists_; }

  private:
    std::map<std::uint16_t, std::unique_ptr<CStringList>> lists_;
};

} // namespace lawcrate
