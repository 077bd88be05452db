#pragma once
// The tree bases of every template object: a leaf with a version word, a
// node that owns an ordered list of children, a reference-counted storage
// item that lives in a pool, and the pool itself.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "store/persistent.h"

namespace lawcrate {

class CTnode;

class CTleaf : public Persistent {
    LAWCRATE_PERSISTENT()
  public:
    CTleaf() = default;
    // A copy carries the stored values only: it starts in no tree.
    CTleaf(const CTleaf& other) : Persistent(other), version_(other.version_) {}
    CTleaf& operator=(const CTleaf& other) {
        version_ = other.version_;
        return *this;
    }
    ~CTleaf() override = default;
    void Serialize(Archive& ar) override;

    // The topmost ancestor; the object itself when it has no parent.
    virtual CTleaf* GetRoot();

    std::uint16_t version() const { return static_cast<std::uint16_t>(version_); }
    void setVersion(std::uint16_t v) { version_ = v; }
    CTnode* parent() const { return parent_; }
    CTleaf* next() const { return next_; }
    CTleaf* prev() const { return prev_; }

  private:
    friend class CTnode;
    std::uint32_t version_ = 0;
    CTnode* parent_ = nullptr;
    CTleaf* next_ = nullptr;
    CTleaf* prev_ = nullptr;
};

class CTnode : public CTleaf {
    LAWCRATE_PERSISTENT()
  public:
    CTnode() = default;
    ~CTnode() override;
    CTnode(const CTnode&) = delete;
    CTnode& operator=(const CTnode&) = delete;
    void Serialize(Archive& ar) override;

    static constexpr std::uint32_t kMaxChildren = 65535;

    // Takes ownership. Throws std::length_error past 65535 children.
    CTleaf* AppendChild(std::unique_ptr<CTleaf> child);
    // Unlinks the child and hands ownership back.
    std::unique_ptr<CTleaf> RemoveChild(CTleaf* child);
    void DeleteAllChildren();

    std::uint16_t childCount() const { return count_; }
    CTleaf* FirstChild() const { return first_; }
    CTleaf* LastChild() const { return last_; }
    CTleaf* NextChild(const CTleaf* c) const { return c->next_; }
    CTleaf* PrevChild(const CTleaf* c) const { return c->prev_; }

    // The class every child read from a stream must derive from.
    const RuntimeClass* childClass() const { return childClass_; }
    void setChildClass(const RuntimeClass* cls) { childClass_ = cls; }

  protected:
    // Loads or stores the version word, the count and the children.
    void serializeNode(Archive& ar);

  private:
    std::uint16_t count_ = 0;
    CTleaf* last_ = nullptr;
    CTleaf* first_ = nullptr;
    const RuntimeClass* childClass_ = &CTleaf::classInfo;
};

class CStorageItem : public CTleaf {
    LAWCRATE_PERSISTENT()
  public:
    CStorageItem() = default;
    // A copy is a new item with one reference, in no pool.
    CStorageItem(const CStorageItem& other) : CTleaf(other) {}
    CStorageItem& operator=(const CStorageItem& other) {
        CTleaf::operator=(other);
        return *this;
    }
    void Serialize(Archive& ar) override;

    // True when both carry the same stored values.
    virtual bool IsEqual(const CStorageItem& other) const;
    // A new item with the same stored values, a count of 1, in no tree.
    virtual std::unique_ptr<CStorageItem> Clone() const;

    std::int32_t refCount() const { return refCount_; }
    void setRefCount(std::int32_t n) { refCount_ = n; }
    void AddRef() { ++refCount_; }
    // Drops one reference; the last one removes the item from its pool and
    // destroys it.
    void Release();

  private:
    std::int32_t refCount_ = 1;
};

// A counted reference to a storage item: the item counts this reference for
// as long as it is held, and goes when its last reference does.
template <class Item> class CountedRef {
  public:
    // Takes over an item whose count already includes this reference.
    explicit CountedRef(Item* adopted = nullptr) : item_(adopted) {}
    ~CountedRef() {
        if (item_) item_->Release();
    }
    CountedRef(const CountedRef&) = delete;
    CountedRef& operator=(const CountedRef&) = delete;

    Item* get() const { return item_; }
    void reset(Item* item) {
        if (item) item->AddRef();
        if (item_) item_->Release();
        item_ = item;
    }

  private:
    Item* item_;
};

class CTstorage : public CTnode {
    LAWCRATE_PERSISTENT()
};

// Preorder successor of node within the subtree of root, or null. Never
// visits root itself.
CTleaf* NextInTree(const CTleaf* root, const CTleaf* node);

// The 1-based preorder numbering of a tree's descendants, in both directions;
// 0 stands for null. Numbers are 16-bit: descendants past 65535 get none.
class IndexMap {
  public:
    std::uint16_t numberOf(const CTleaf* object) const;
    CTleaf* objectAt(std::uint32_t number) const;
    std::size_t size() const { return objects_.size() - 1; }

  private:
    friend IndexMap BuildIndexMap(const CTnode& tree);
    std::vector<CTleaf*> objects_{nullptr};
    std::unordered_map<const CTleaf*, std::uint16_t> numbers_;
};

IndexMap BuildIndexMap(const CTnode& tree);

} // namespace lawcrate
