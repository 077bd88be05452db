/*
 * Implements an intrusive tree in which nodes own their children through a doubly linked sibling
 * list with parent back-pointers. A node streams as its version word, then a 16-bit child count,
 * then each child; on loading, each child is checked against the node's child class. Storage items
 * count their references and leave their pool at zero, and BuildIndexMap numbers descendants in
 * NextInTree's preorder.
 */
#include "store/tree.h"

#include <stdexcept>

#include "store/archive.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CTleaf, "CTleaf", Persistent, 0)
LAWCRATE_DEFINE_PERSISTENT(CTnode, "CTnode", CTleaf, 0)
LAWCRATE_DEFINE_PERSISTENT(CStorageItem, "CStorageItem", CTleaf, 0)
LAWCRATE_DEFINE_PERSISTENT(CTstorage, "CTstorage", CTnode, 0)

void CTleaf::Serialize(Archive& ar) {
    // Only 16 bits of the version travel through the stream; storing casts away the upper half of
    // the 32-bit field.
    if (ar.IsLoading())
        version_ = ar.readWord();
    else
        ar.writeWord(static_cast<std::uint16_t>(version_));
}

CTleaf* CTleaf::GetRoot() {
    return parent_ ? parent_->GetRoot() : this;
}

CTnode::~CTnode() {
    DeleteAllChildren();
}

void CTnode::Serialize(Archive& ar) {
    serializeNode(ar);
}

void CTnode::serializeNode(Archive& ar) {
    CTleaf::Serialize(ar);
    if (ar.IsLoading()) {
        // Every child reference takes at least its two-byte tag.
        std::uint16_t n = ar.readWord();
        // With n = 10 at least 20 bytes must remain; if only 15 do, loading stops before any child
        // is read or allocated.
        if (std::size_t(n) * 2 > ar.remaining())
            throw ArchiveError(ArchiveCause::EndOfFile, "child count larger than the stream");
        for (std::uint16_t i = 0; i < n; ++i) {
            std::unique_ptr<Persistent> child = ar.ReadOwnedObject(childClass_);
            if (!child) throw ArchiveError(ArchiveCause::BadClass, "null child in a node");
            AppendChild(std::unique_ptr<CTleaf>(static_cast<CTleaf*>(child.release())));
        }
    } else {
        ar.writeWord(count_);
        for (CTleaf* c = first_; c; c = c->next_)
            ar.WriteObject(c);
    }
}

CTleaf* CTnode::AppendChild(std::unique_ptr<CTleaf> child) {
    // At 65535 the 16-bit count is full; the child is then destroyed with the argument as the
    // exception leaves.
    if (count_ == kMaxChildren) throw std::length_error("a node holds at most 65535 children");
    CTleaf* c = child.release();
    c->parent_ = this;
    c->next_ = nullptr;
    c->prev_ = last_;
    if (last_)
        last_->next_ = c;
    else
        first_ = c;
    last_ = c;
    ++count_;
    return c;
}

std::unique_ptr<CTleaf> CTnode::RemoveChild(CTleaf* child) {
    // A null pointer or another node's child is refused with null, and the list is left untouched.
    if (!child || child->parent_ != this) return nullptr;
    if (child->prev_)
        child->prev_->next_ = child->next_;
    else
        first_ = child->next_;
    if (child->next_)
        child->next_->prev_ = child->prev_;
    else
        last_ = child->prev_;
    child->parent_ = nullptr;
    child->next_ = child->prev_ = nullptr;
    --count_;
    return std::unique_ptr<CTleaf>(child);
}

void CTnode::DeleteAllChildren() {
    CTleaf* c = first_;
    first_ = last_ = nullptr;
    count_ = 0;
    while (c) {
        CTleaf* next = c->next_;
        c->parent_ = nullptr;
        delete c;
        c = next;
    }
}

void CStorageItem::Serialize(Archive& ar) {
    CTleaf::Serialize(ar);
    // The objects that refer to the item count themselves in as they load.
    if (ar.IsLoading()) refCount_ = 0;
}

bool CStorageItem::IsEqual(const CStorageItem&) const {
    return true;
}

std::unique_ptr<CStorageItem> CStorageItem::Clone() const {
    return std::make_unique<CStorageItem>();
}

void CStorageItem::Release() {
    // A count of 2 drops to 1 and returns; only a count that falls to 0 or below goes on to
    // destroy the item.
    if (--refCount_ > 0) return;
    if (CTnode* pool = parent()) {
        pool->RemoveChild(this); // hands back ownership, destroyed right here
        return;
    }
    delete this;
}

CTleaf* NextInTree(const CTleaf* root, const CTleaf* node) {
    if (auto* n = dynamic_cast<const CTnode*>(node); n && n->FirstChild()) return n->FirstChild();
    // Climbs until an ancestor has a next sibling, stopping at root so the walk never leaves the
    // subtree.
    while (node && node != root) {
        if (node->next()) return node->next();
        node = node->parent();
    }
    return nullptr;
}

std::uint16_t IndexMap::numberOf(const CTleaf* object) const {
    auto it = numbers_.find(object);
    return it == numbers_.end() ? 0 : it->second;
}

CTleaf* IndexMap::objectAt(std::uint32_t number) const {
    return number < objects_.size() ? objects_[number] : nullptr;
}

IndexMap BuildIndexMap(const CTnode& tree) {
    IndexMap map;
    // objects_ starts with the null slot for number 0, so the loop stops once 65536 entries exist,
    // giving numbers 1 to 65535.
    for (CTleaf* c = tree.FirstChild(); c && map.objects_.size() <= 0xFFFF;
         c = NextInTree(&tree, c)) {
        map.numbers_.emplace(c, static_cast<std::uint16_t>(map.objects_.size()));
        map.objects_.push_back(c);
    }
    return map;
}

} // namespace lawcrate
