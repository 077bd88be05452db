#pragma once
// The index maps a template's streams use to refer to each other while they
// are read or written. The root record holds them; the archive's context
// pointer leads to it.

#include <memory>

#include "store/archive.h"
#include "store/tree.h"

namespace lawcrate {

struct TemplateIndexMaps {
    std::unique_ptr<IndexMap> charStyles;
    std::unique_ptr<IndexMap> paraStyles;
    std::unique_ptr<IndexMap> strings; // kept after loading
    std::unique_ptr<IndexMap> body;
    std::unique_ptr<IndexMap> fields;
};

// Fills one map slot for the time a stream is read or written and empties it
// afterwards, also when the stream fails.
class ScopedIndexMap {
  public:
    explicit ScopedIndexMap(std::unique_ptr<IndexMap>& slot) : slot_(slot) {}
    ~ScopedIndexMap() { slot_.reset(); }
    ScopedIndexMap(const ScopedIndexMap&) = delete;
    ScopedIndexMap& operator=(const ScopedIndexMap&) = delete;
    void build(const CTnode& tree) { slot_ = std::make_unique<IndexMap>(BuildIndexMap(tree)); }

  private:
    std::unique_ptr<IndexMap>& slot_;
};

class CcsiDocInfo;

// The root record of the template the archive belongs to, or null outside a
// template stream; and its maps.
CcsiDocInfo* docInfoOf(const Archive& ar);
TemplateIndexMaps* indexMapsOf(const Archive& ar);

// One of the archive's maps; an empty slot outside a template stream.
const std::unique_ptr<IndexMap>& indexMapOf(const Archive& ar,
                                            std::unique_ptr<IndexMap> TemplateIndexMaps::*map);

// The object a stored number names, or null when there is no map or the
// number names nothing.
CTleaf* lookUp(const std::unique_ptr<IndexMap>& map, std::uint32_t number);
// The number of an object, 0 when it is in no map.
std::uint16_t numberOf(const std::unique_ptr<IndexMap>& map, const CTleaf* object);

} // namespace lawcrate
