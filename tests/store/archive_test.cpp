/*
 * Checks the archive's byte formats by writing and reading them through an Archive built on a
 * small ClassRegistry. It covers the length prefixes of narrow and wide strings, counts, and the
 * tags that mark a new class, a known class, a back-reference or null. Streams are assembled by
 * hand with classRecord and cat, so each test pins the exact layout. Each damaged stream must fail
 * with a specific ArchiveCause. Tree nodes loaded from such streams show that repeated,
 * self-containing, null and too deeply nested children are refused.
 */
#include <gtest/gtest.h>

#include "store/archive.h"
#include "store/tree.h"

namespace lawcrate {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A leaf with one word of its own, stored under a name that is not its C++
// name, and a class whose stored schema is 1.
class TestLeaf : public CTleaf {
    LAWCRATE_PERSISTENT()
  public:
    // The base part is handled first, so in the streams below CTleaf's word 0 comes before value;
    // loading and storing keep the same order, which lets one method do both.
    void Serialize(Archive& ar) override {
        CTleaf::Serialize(ar);
        if (ar.IsLoading())
            value = ar.readWord();
        else
            ar.writeWord(value);
    }
    // One 16-bit word on disk; the values 7, 8 and 9 in the reference tests show which object a
    // tag produced.
    std::uint16_t value = 0;
};
// Stored as "CTestLeaf" with schema 0, so a class record naming "TestLeaf" is refused with
// BadClass.
LAWCRATE_DEFINE_PERSISTENT(TestLeaf, "CTestLeaf", CTleaf, 0)

class Versioned : public Persistent {
    LAWCRATE_PERSISTENT()
};
// Schema 1 here, so a record for "Versioned" carrying schema 0 fails with BadSchema.
LAWCRATE_DEFINE_PERSISTENT(Versioned, "Versioned", Persistent, 1)

const ClassRegistry& registry() {
    // Built once by the lambda on the first call; only these four classes can be read.
    static ClassRegistry r = [] {
        ClassRegistry r;
        for (auto* c :
             {&CTleaf::classInfo, &CTnode::classInfo, &TestLeaf::classInfo, &Versioned::classInfo})
            r.add(c);
        return r;
    }();
    return r;
}

// A new-class record is the tag 0xFFFF, the schema word and a 16-bit name length, all
// little-endian, then the name's bytes with no terminator; classRecord(0, "CTestLeaf") is 6 + 9
// bytes.
Bytes classRecord(std::uint16_t schema, const std::string& name) {
    Bytes b{0xFF,
            0xFF,
            std::uint8_t(schema),
            std::uint8_t(schema >> 8),
            std::uint8_t(name.size()),
            std::uint8_t(name.size() >> 8)};
    for (char ch : name)
        b.push_back(static_cast<std::uint8_t>(ch));
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Reads up to objects objects, each checked against required when it is set, and gives the cause
// of the first ArchiveError, or None when all are read.
ArchiveCause causeOfReading(const Bytes& data, int objects = 1,
                            const RuntimeClass* required = nullptr) {
    try {
        Archive ar(data, registry());
        for (int i = 0; i < objects; ++i)
            ar.ReadObject(required);
    } catch (const ArchiveError& e) {
        return e.cause();
    }
    return ArchiveCause::None;
}

// A length below 255 takes one byte; 255 to 0xFFFD take 0xFF and a 16-bit length; from 0xFFFE the
// 16-bit slot holds 0xFFFF and a 32-bit length follows, because 0xFFFE after 0xFF marks a wide
// string. For 0x10000 this gives FF, FF FF, 00 00 01 00.
TEST(ArchiveStrings, PrefixFormsAtTheirBoundaries) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        Archive out(registry());
        out.writeString(text);
        Bytes bytes = out.bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        Archive in(bytes, registry());
        EXPECT_EQ(in.readString(), text);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

// After 0xFF and the marker 0xFFFE, the length counts UTF-16 units in the same prefix forms: 0x05
// means five units, ten bytes.
TEST(ArchiveStrings, WideFormIsReadAndConverted) {
    // "Caf\u00e9" and the euro sign, as UTF-16LE behind the wide marker.
    Bytes wide{0xFF, 0xFE, 0xFF, 0x05, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0, 0xAC, 0x20};
    Archive in(wide, registry());
    // Each unit becomes one byte: é (0x00E9) stays 0xE9 and the euro sign (0x20AC) becomes 0x80.
    EXPECT_EQ(in.readString(), "Caf\xE9\x80");

    // Here the length 1 uses the 0xFF plus 16-bit form after the wide marker.
    Bytes longWide{0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 'A', 0};
    Archive in2(longWide, registry());
    EXPECT_EQ(in2.readString(), "A");
}

// Any length beyond the bytes left, even 0x7FFFFFFF, is EndOfFile; a second wide marker where the
// length belongs is BadIndex; two units need four bytes, so three left is EndOfFile.
TEST(ArchiveStrings, DamagedStringsFail) {
    struct Case {
        const char* name;
        Bytes data;
        ArchiveCause cause;
    } cases[] = {
        {"length past the end", {0x05, 'a', 'b'}, ArchiveCause::EndOfFile},
        {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, ArchiveCause::EndOfFile},
        {"prefix cut short", {0xFF, 0x10}, ArchiveCause::EndOfFile},
        {"nested wide marker",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 'a', 0},
         ArchiveCause::BadIndex},
        {"odd wide bytes", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'}, ArchiveCause::EndOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Archive in(c.data, registry());
        try {
            in.readString();
            ADD_FAILURE() << "read a damaged string";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), c.cause);
        }
    }
}

TEST(ArchiveCounts, SmallAndEscapedForms) {
    // 0xFFFF itself takes the 6-byte form, because as a 16-bit value it is the escape that
    // announces a 32-bit count.
    for (std::uint32_t n : {0u, 0xFFFEu, 0xFFFFu, 0x12345u}) {
        Archive out(registry());
        out.writeCount(n);
        EXPECT_EQ(out.bytes().size(), n < 0xFFFF ? 2u : 6u);
        Archive in(out.bytes(), registry());
        // With the argument 0, even 0x12345 comes back although no bytes follow it.
        EXPECT_EQ(in.readCount(0), n);
    }
    // A count that the bytes left cannot hold fails before anything is allocated.
    Bytes huge{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00};
    Archive in(huge, registry());
    EXPECT_THROW(in.readCount(1), ArchiveError);
}

TEST(ArchiveReferences, EveryTagForm) {
    // The first object of a new class: 0xFFFF, class record (index 1), object (index 2);
    // a second of the same class: 0x8001 (index 3); then back-references.
    Bytes data = cat({classRecord(0, "CTestLeaf"),
                      {0, 0, 7, 0},                               // version, value
                      {0x01, 0x80, 0, 0, 8, 0},                   // known class 1
                      {0x02, 0x00},                               // back-reference to 2
                      {0xFF, 0x7F, 0x03, 0, 0, 0},                // escaped back-reference to 3
                      {0xFF, 0x7F, 0x01, 0, 0, 0x80, 0, 0, 9, 0}, // escaped known class
                      {0x00, 0x00}});                             // null
    // Each new class record and each new object gets the next index from 1: the class is 1 and the
    // objects are 2, 3 and 4. Apart from 0x0000 (null) and 0x7FFF (a 32-bit tag follows), a set
    // high bit names a known class and a clear one is a back-reference; in the 32-bit form bit 31
    // plays that role, so 0x80000001 is class 1.
    Archive in(data, registry());
    auto* first = dynamic_cast<TestLeaf*>(in.ReadObject());
    auto* second = dynamic_cast<TestLeaf*>(in.ReadObject());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(second->value, 8);
    EXPECT_EQ(in.ReadObject(), first); // two references, one object
    EXPECT_EQ(in.ReadObject(), second);
    auto* third = dynamic_cast<TestLeaf*>(in.ReadObject());
    ASSERT_TRUE(third);
    EXPECT_EQ(third->value, 9);
    EXPECT_EQ(in.ReadObject(), nullptr);
    EXPECT_EQ(in.remaining(), 0u);
}

// The writer picks the short forms: the second TestLeaf gets the known-class tag 0x8001 rather
// than a new record, and writing a again gives back-reference 2.
TEST(ArchiveReferences, WriterUsesTheSameForms) {
    TestLeaf a, b;
    a.value = 7;
    b.value = 8;
    Archive out(registry());
    out.WriteObject(&a);
    out.WriteObject(&b);
    out.WriteObject(&a);
    out.WriteObject(nullptr);
    Bytes expected = cat({classRecord(0, "CTestLeaf"),
                          {0, 0, 7, 0},
                          {0x01, 0x80, 0, 0, 8, 0},
                          {0x02, 0x00},
                          {0x00, 0x00}});
    EXPECT_EQ(out.bytes(), expected);
}

TEST(ArchiveReferences, LargeIndexesUseTheEscape) {
    // Enough objects to push indexes past 0x7FFF, then references to the last.
    std::vector<TestLeaf> leaves(0x8000);
    Archive out(registry());
    for (auto& l : leaves)
        out.WriteObject(&l);
    out.WriteObject(&leaves.back());
    Bytes bytes = out.bytes();
    // Object index of the last leaf: 0x8000 + 1 (class) = 0x8001, escaped.
    Bytes tail(bytes.end() - 6, bytes.end());
    // The tag is 0x7FFF plus the 32-bit index 0x00008001, since 0x8001 does not fit the 15 bits of
    // a short back-reference.
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}));

    Archive in(bytes, registry());
    Persistent* last = nullptr;
    for (std::size_t i = 0; i < leaves.size(); ++i)
        last = in.ReadObject();
    EXPECT_EQ(in.ReadObject(), last);
}

// After leaf, only indexes 1 and 2 exist. A back-reference must name an object and a known-class
// tag a class already read, so 5, 1, 3, 0, 2 and 9 used this way are BadIndex. Names absent from
// registry() are BadClass, a schema mismatch is BadSchema, and bytes running out inside a tag or
// an object give EndOfFile.
TEST(ArchiveReferences, DamagedReferencesFail) {
    Bytes leaf = cat({classRecord(0, "CTestLeaf"), {0, 0, 1, 0}});
    struct Case {
        const char* name;
        Bytes data;
        int objects;
        ArchiveCause cause;
    } cases[] = {
        {"back-reference beyond the last index", cat({leaf, {0x05, 0x00}}), 2,
         ArchiveCause::BadIndex},
        {"back-reference to a class", cat({leaf, {0x01, 0x00}}), 2, ArchiveCause::BadIndex},
        {"known class never read", {0x03, 0x80}, 1, ArchiveCause::BadIndex},
        {"class index 0", {0x00, 0x80}, 1, ArchiveCause::BadIndex},
        {"known class naming an object", cat({leaf, {0x02, 0x80}}), 2, ArchiveCause::BadIndex},
        {"escaped index beyond the last", {0xFF, 0x7F, 0x09, 0, 0, 0}, 1, ArchiveCause::BadIndex},
        {"unknown class", classRecord(0, "CNoSuchClass"), 1, ArchiveCause::BadClass},
        {"a C++ name, not the stored one", classRecord(0, "TestLeaf"), 1, ArchiveCause::BadClass},
        {"class name of 64 characters", classRecord(0, std::string(64, 'C')), 1,
         ArchiveCause::BadClass},
        {"schema differs", classRecord(0, "Versioned"), 1, ArchiveCause::BadSchema},
        {"object cut short", cat({classRecord(0, "CTestLeaf"), {0, 0, 1}}), 1,
         ArchiveCause::EndOfFile},
        {"tag cut short", {0xFF}, 1, ArchiveCause::EndOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(causeOfReading(c.data, c.objects), c.cause);
    }
}

// TestLeaf derives from CTleaf, so requiring CTleaf passes and requiring CTnode fails with
// BadClass.
TEST(ArchiveReferences, RequiredClassIsChecked) {
    Bytes leaf = cat({classRecord(0, "CTestLeaf"), {0, 0, 1, 0}});
    EXPECT_EQ(causeOfReading(leaf, 1, &CTnode::classInfo), ArchiveCause::BadClass);
    EXPECT_EQ(causeOfReading(leaf, 1, &CTleaf::classInfo), ArchiveCause::None);
    // Also for a back-reference.
    Bytes twice = cat({leaf, {0x02, 0x00}});
    Archive in(twice, registry());
    in.ReadObject();
    EXPECT_THROW(in.ReadObject(&CTnode::classInfo), ArchiveError);
}

// Children travel as object tags; loading links them back to the loading node, as the last child's
// parent shows.
TEST(ArchiveNodes, ChildrenRoundTrip) {
    CTnode root;
    auto* a = static_cast<CTnode*>(root.AppendChild(std::make_unique<CTnode>()));
    a->AppendChild(std::make_unique<TestLeaf>());
    root.AppendChild(std::make_unique<TestLeaf>());
    Archive out(registry());
    root.Serialize(out);

    CTnode loaded;
    Archive in(out.bytes(), registry());
    loaded.Serialize(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(loaded.childCount(), 2);
    EXPECT_EQ(static_cast<CTnode*>(loaded.FirstChild())->childCount(), 1);
    EXPECT_EQ(loaded.LastChild()->parent(), &loaded);

    // A node without children is its version word and a count of 0.
    CTnode empty;
    Archive emptyOut(registry());
    empty.Serialize(emptyOut);
    EXPECT_EQ(emptyOut.bytes(), (Bytes{0, 0, 0, 0}));
}

// Each case is the root's version word and child count followed by its children, and each refusal
// is reported as BadClass. In the second case the CTnode class is index 1 and the node is index 2,
// so its child 0x0002 is the node itself.
TEST(ArchiveNodes, DamagedTreesAreRefused) {
    Bytes node = classRecord(0, "CTnode"); // class 1
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        // root has two children: a leaf, then the same leaf again.
        {"one child placed twice",
         cat({{0, 0, 2, 0}, classRecord(0, "CTestLeaf"), {0, 0, 1, 0}, {0x02, 0x00}})},
        // a node whose child is the node itself.
        {"a node inside itself", cat({{0, 0, 1, 0}, node, {0, 0, 1, 0}, {0x02, 0x00}})},
        {"a null child", {0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTnode root;
        Archive in(c.data, registry());
        try {
            root.Serialize(in);
            ADD_FAILURE() << "loaded a damaged tree";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveCause::BadClass);
        }
    }
}

// The last node claims a child the stream never holds, so an unbounded reader would end in
// EndOfFile; BadClass shows the depth was refused first.
TEST(ArchiveNodes, NestingIsBounded) {
    // Thousands of nodes, each the only child of the one before.
    const int depth = 5000;
    Bytes data{0, 0, 1, 0};
    data = cat({data, classRecord(0, "CTnode"), {0, 0, 1, 0}});
    for (int i = 1; i < depth; ++i)
        data = cat({data, {0x01, 0x80, 0, 0, 1, 0}});
    CTnode root;
    Archive in(data, registry());
    try {
        root.Serialize(in);
        ADD_FAILURE() << "loaded an unbounded nesting";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveCause::BadClass);
    }
}

TEST(ArchiveNodes, ChildCountLargerThanTheStream) {
    CTnode root;
    // Version 0, then 0xFFFF where the count goes, with only two bytes after it.
    Bytes data{0, 0, 0xFF, 0xFF, 0, 0};
    Archive in(data, registry());
    try {
        root.Serialize(in);
        ADD_FAILURE();
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveCause::EndOfFile);
    }
}

TEST(ArchiveCauses, TextsOfTheCentralReport) {
    EXPECT_EQ(archiveCauseText(ArchiveCause::EndOfFile),
              "Reached end of file while reading an object.");
    EXPECT_EQ(archiveCauseText(ArchiveCause::BadIndex), "Invalid file format.");
    EXPECT_EQ(archiveCauseText(ArchiveCause::BadClass),
              "Tried to read an object into an object of the wrong type.");
    EXPECT_EQ(archiveCauseText(ArchiveCause::BadSchema),
              "Tried to read an object with a different version of the class.");
}

} // namespace
} // namespace lawcrate
