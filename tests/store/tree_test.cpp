/*
 * Builds small trees of CTnode, CTleaf and CTstorage items directly and checks preorder walking
 * and numbering, unlinking of children, reference-counted release and the bound on children.
 * CountedItem records its destruction through a caller's int, so a test can see exactly when an
 * item is freed.
 */
#include <gtest/gtest.h>

#include "store/tree.h"

namespace lawcrate {
namespace {

// Counts destructions, to see what a release really frees.
class CountedItem : public CStorageItem {
  public:
    explicit CountedItem(int* destroyed) : destroyed_(destroyed) {}
    ~CountedItem() override { ++*destroyed_; }

  private:
    int* destroyed_;
};

// Numbering follows the preorder walk from 1 and leaves the root out: a is 1, b 2, c 3, d 4. Null
// maps to 0, and objectAt gives null for 0 or past the end.
TEST(Tree, PreorderWalkAndNumbering) {
    // root -> A(B, C), D
    CTnode root;
    auto* a = static_cast<CTnode*>(root.AppendChild(std::make_unique<CTnode>()));
    CTleaf* b = a->AppendChild(std::make_unique<CTleaf>());
    CTleaf* c = a->AppendChild(std::make_unique<CTleaf>());
    CTleaf* d = root.AppendChild(std::make_unique<CTleaf>());

    EXPECT_EQ(NextInTree(&root, a), b);
    EXPECT_EQ(NextInTree(&root, b), c);
    EXPECT_EQ(NextInTree(&root, c), d);
    EXPECT_EQ(NextInTree(&root, d), nullptr);
    // Within a subtree the walk stops at its end.
    EXPECT_EQ(NextInTree(a, c), nullptr);

    IndexMap map = BuildIndexMap(root);
    EXPECT_EQ(map.numberOf(a), 1);
    EXPECT_EQ(map.numberOf(b), 2);
    EXPECT_EQ(map.numberOf(c), 3);
    EXPECT_EQ(map.numberOf(d), 4);
    EXPECT_EQ(map.numberOf(nullptr), 0);
    EXPECT_EQ(map.objectAt(0), nullptr);
    EXPECT_EQ(map.objectAt(3), c);
    EXPECT_EQ(map.objectAt(5), nullptr);
    EXPECT_EQ(b->GetRoot(), &root);

    CTstorage empty;
    IndexMap none = BuildIndexMap(empty);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.objectAt(1), nullptr);
}

// Removing the first, middle or last of three must leave both outer links null and the other two
// linked to each other; RemoveChild hands back ownership and clears the parent.
TEST(Tree, RemovingChildrenKeepsTheListLinked) {
    struct Case {
        const char* name;
        int remove; // position among three children
    } cases[] = {{"first", 0}, {"middle", 1}, {"last", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTnode node;
        CTleaf* kids[3];
        for (auto*& k : kids)
            k = node.AppendChild(std::make_unique<CTleaf>());
        auto removed = node.RemoveChild(kids[c.remove]);
        ASSERT_EQ(removed.get(), kids[c.remove]);
        EXPECT_EQ(removed->parent(), nullptr);
        EXPECT_EQ(node.childCount(), 2);
        std::vector<CTleaf*> rest;
        for (CTleaf* k = node.FirstChild(); k; k = node.NextChild(k))
            rest.push_back(k);
        ASSERT_EQ(rest.size(), 2u);
        EXPECT_EQ(node.FirstChild()->prev(), nullptr);
        EXPECT_EQ(node.LastChild()->next(), nullptr);
        EXPECT_EQ(node.PrevChild(node.LastChild()), node.FirstChild());
    }
    // Removing a lone child empties both ends of the list.
    CTnode single;
    CTleaf* only = single.AppendChild(std::make_unique<CTleaf>());
    single.RemoveChild(only);
    EXPECT_EQ(single.FirstChild(), nullptr);
    EXPECT_EQ(single.LastChild(), nullptr);
    EXPECT_EQ(single.childCount(), 0);
}

// Appending to the pool gives a count of 1, so two AddRef calls make 3 and only the third Release
// frees the item.
TEST(Tree, ReleaseFreesOnlyTheLastReference) {
    int destroyed = 0;
    CTstorage pool;
    auto* item =
        static_cast<CountedItem*>(pool.AppendChild(std::make_unique<CountedItem>(&destroyed)));
    item->AddRef();
    item->AddRef();
    EXPECT_EQ(item->refCount(), 3);
    item->Release();
    item->Release();
    EXPECT_EQ(destroyed, 0); // the pool's own reference keeps it
    EXPECT_EQ(pool.childCount(), 1);
    item->Release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.childCount(), 0); // removed from the pool before it went
}

TEST(Tree, ChildCountIsBounded) {
    CTnode node;
    // kMaxChildren is 65535, as the count after the loop shows; one more append throws
    // std::length_error and leaves the count unchanged.
    for (std::uint32_t i = 0; i < CTnode::kMaxChildren; ++i)
        node.AppendChild(std::make_unique<CTleaf>());
    EXPECT_THROW(node.AppendChild(std::make_unique<CTleaf>()), std::length_error);
    EXPECT_EQ(node.childCount(), 65535);
}

} // namespace
} // namespace lawcrate
