/*
 * Tests the compound-file container: a tree of named storages and streams that CompoundFile
 * serializes to bytes, reads back and commits to disk. Helpers flatten a tree into a path-keyed
 * map so trees compare by content, build a sample tree, and patch raw header and directory-entry
 * fields to make damaged files. The tree tests round-trip through toBytes and fromBytes, check
 * naming rules, deep copies and size limits, and read a file libgsf writes with 4096-byte sectors.
 * The disk tests cover commit, commitAs, writeCopy and revert, the exclusive writer lock and error
 * codes, and, where python3 has olefile, an outside reader.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include <gsf/gsf.h>

#include "platform/compound_file.h"
#include "support/olefile.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Copies the characters' bytes as they are; no terminator is added.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Byte i is i × 7 plus one for every 251 bytes, cut to 8 bits: bytes 0 to 3 are 00 07 0e 15. Since
// 7 × 256 wraps to 0 while i / 251 grows by 1 or 2 over 256 bytes, bytes 256 apart always differ,
// so data read from a shifted offset does not match by chance.
Bytes pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return b;
}

// Everything a tree holds, keyed by path, so that trees compare regardless of
// the order their children come in.
using Flat = std::map<std::string, std::string>;

// Recurses depth first, joining names with "/"; storages map to "<storage>" and streams to their
// bytes, so an empty stream ("") and an empty storage stay distinct.
void flatten(const CompoundStorage& storage, const std::string& prefix, Flat& out) {
    for (const auto& entry : storage.children()) {
        const std::string path = prefix + entry.name;
        if (entry.isStorage) {
            out[path] = "<storage>";
            flatten(*storage.openStorage(entry.name), path + "/", out);
        } else {
            const Bytes& data = storage.openStream(entry.name)->data();
            out[path] = std::string(data.begin(), data.end());
        }
    }
}

// Keys carry no leading slash, e.g. "Body/Nested/Deeper/Leaf", matching the paths the expected
// maps spell out.
Flat flat(const CompoundStorage& root) {
    Flat out;
    flatten(root, "", out);
    return out;
}

// Nested storages, empty streams and storages, a name with a control
// character, and streams on both sides of the small-block cutoff.
void fillSample(CompoundStorage& root) {
    // Names cover a leading control byte, a 31-character name that fills 32 UTF-16 units with its
    // terminator, a two-byte UTF-8 character and a four-byte one that needs a surrogate pair.
    root.createStream("\005SummaryInformation").replace(bytesOf("summary"));
    root.createStream("Empty");
    root.createStream("Big").replace(pattern(10000));
    // Cutoff is 4096 bytes and BelowCutoff one byte less, so one lands on each side of the
    // small-block cutoff.
    root.createStream("Cutoff").replace(pattern(4096));
    root.createStream("BelowCutoff").replace(pattern(4095));
    root.createStorage("Vacant");
    CompoundStorage& body = root.createStorage("Body");
    body.createStream("Text").replace(bytesOf("Hello"));
    body.createStorage("Hollow");
    body.createStorage("Nested").createStorage("Deeper").createStream("Leaf").replace(
        bytesOf("leaf"));
    root.createStream(std::string(31, 'L')).replace(bytesOf("longest name"));
    root.createStream("\xC3\x9C"
                      "berschrift")
        .replace(bytesOf("umlaut"));
    root.createStream("\xF0\x9F\x93\x9C").replace(bytesOf("outside the basic plane"));
}

// Offset of the directory entry called name (ASCII) in a container.
std::size_t entryOffset(const Bytes& file, const std::string& name) {
    // Each ASCII character becomes a UTF-16LE unit (byte, zero) and two zeros add the terminator,
    // so "Text" cannot match inside a longer name that merely starts with it.
    Bytes utf16;
    for (char c : name) {
        utf16.push_back(static_cast<std::uint8_t>(c));
        utf16.push_back(0);
    }
    utf16.insert(utf16.end(), {0, 0});
    auto it = std::search(file.begin(), file.end(), utf16.begin(), utf16.end());
    // Throws logic_error rather than a StorageError, so a wrong name in a test is not taken for a
    // reader's refusal.
    if (it == file.end()) throw std::logic_error("no entry " + name);
    return static_cast<std::size_t>(it - file.begin());
}

// Writes v little-endian, lowest byte first, as get32 reads it back.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
    // The top byte is widened to uint32 before the shift by 24, so a set high bit does not
    // overflow int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// Index of the directory entry at a byte offset, for files of 512-byte sectors
// whose directory sectors follow each other, as libgsf writes them.
std::uint32_t entryIndex(const Bytes& file, std::size_t offset) {
    // The header takes the first 512 bytes, so the directory starts at 512 + 512 × the start
    // sector read at 0x30; entries are 128 bytes, e.g. offset 640 with start sector 0 gives (640 −
    // 512) / 128 = 1.
    const std::size_t dirStart = 512 + 512 * std::size_t{get32(file, 0x30)};
    return static_cast<std::uint32_t>((offset - dirStart) / 128);
}

// Returns the code of the StorageError the action throws; an action that returns normally records
// a test failure and yields Unknown, and any other exception type propagates.
StorageErrorCode codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const StorageError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no StorageError";
    return StorageErrorCode::Unknown;
}

// ---- the tree ----------------------------------------------------------

TEST(CompoundTree, WriteThenReadGivesTheSameTree) {
    auto file = CompoundFile::createInMemory();
    fillSample(file->root());
    const Flat before = flat(file->root());

    // Maps are compared instead of bytes, so a reread tree may list its children in another order
    // and still pass.
    auto reread = CompoundFile::fromBytes(file->toBytes());
    EXPECT_EQ(flat(reread->root()), before);
    // And once more: what we read, we write back unchanged.
    EXPECT_EQ(flat(CompoundFile::fromBytes(reread->toBytes())->root()), before);
}

// Sizes that cross every boundary of the container's tables: mini
// allocation sectors, more allocation sectors than the header lists (8 MB),
// a storage of many children.
TEST(CompoundTree, LargeTreesReadBack) {
    auto file = CompoundFile::createInMemory();
    CompoundStorage& many = file->root().createStorage("Many");
    for (int i = 0; i < 1000; ++i)
        many.createStream("s" + std::to_string(i))
            .replace(pattern(static_cast<std::size_t>(i % 300)));
    file->root().createStream("Huge").replace(pattern(std::size_t{8} << 20));
    file->root().createStream("Tail").replace(bytesOf("after the huge one"));
    const Bytes bytes = file->toBytes();
    // As the messages say, 0x48 counts allocation sectors beyond the header's own list and 0x40
    // counts mini allocation sectors; both must be in use for the table boundaries to be crossed.
    EXPECT_GT(get32(bytes, 0x48), 0u) << "the allocation table outgrew the header's list";
    EXPECT_GT(get32(bytes, 0x40), 1u) << "several mini allocation sectors";
    EXPECT_EQ(flat(CompoundFile::fromBytes(bytes)->root()), flat(file->root()));

    // Without olefile the outside check is skipped and the test passes on the round trip alone.
    if (!testing::OlefileAvailable()) return;
    const std::string path = (fs::path(::testing::TempDir()) / "large-tree.bin").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string listing = testing::RunAndCapture(
        "/usr/bin/python3 -c \"import sys, olefile; o = olefile.OleFileIO(sys.argv[1]); "
        "print(len(o.listdir()), len(o.openstream('Huge').read()), "
        "o.openstream('Many/s299').read()[:4].hex(), "
        "o.openstream('Tail').read().decode())\" " +
        path);
    // listdir lists streams only: 1000 in Many plus Huge and Tail gives 1002; Huge is 8 << 20 =
    // 8388608 bytes, and s299 holds pattern(299), whose first four bytes are 00 07 0e 15.
    EXPECT_EQ(listing, "1002 8388608 " + std::string("0007") + "0e15 after the huge one\n")
        << "an independent reader agrees";
}

// The directory follows the header, so the names of the first entries stand
// at fixed offsets that a file type's content rule can name; siblings form a
// balanced tree, so a storage of many children is searched in few steps.
TEST(CompoundTree, TheDirectoryComesFirstAndSiblingsAreBalanced) {
    auto file = CompoundFile::createInMemory();
    file->root().createStream("First Stream").replace(pattern(5000));
    for (int i = 0; i < 1000; ++i)
        file->root().createStream("n" + std::to_string(i));
    const Bytes bytes = file->toBytes();
    EXPECT_EQ(get32(bytes, 0x30), 0u) << "the directory starts in the first sector";
    // Entry 0, the root, sits right after the 512-byte header, and entry 1 follows 128 bytes later
    // at 640.
    EXPECT_EQ(entryOffset(bytes, "Root Entry"), 512u);
    EXPECT_EQ(entryOffset(bytes, "First Stream"), 640u);

    // The longest path of sibling links under the root.
    std::function<int(std::uint32_t)> depth = [&](std::uint32_t id) -> int {
        // 0xFFFFFFFF ends a link; an entry is found at 512 + 128 × id, which holds only because
        // the directory starts in sector 0 and its sectors follow each other. Depth follows the
        // sibling links at 0x44 and 0x48, starting from the root's child link at 0x4C.
        if (id == 0xFFFFFFFF) return 0;
        const std::size_t at = 512 + 128 * std::size_t{id};
        return 1 + std::max(depth(get32(bytes, at + 0x44)), depth(get32(bytes, at + 0x48)));
    };
    // 1001 children need at least 10 levels, since 9 levels hold only 511 nodes and 10 hold 1023,
    // so 10 is the tightest bound a balanced tree meets.
    EXPECT_LE(depth(get32(bytes, 512 + 0x4C)), 10);
}

TEST(CompoundTree, NamesCompareWithoutCaseButKeepTheirSpelling) {
    auto file = CompoundFile::createInMemory();
    CompoundStorage& root = file->root();
    fillSample(root);
    // Lookup folds ASCII case, but a name must be whole and of the right kind: a prefix or a
    // storage asked for as a stream gives null.
    EXPECT_NE(root.openStorage("BODY"), nullptr);
    EXPECT_NE(root.openStream("\005summaryinformation"), nullptr);
    EXPECT_EQ(root.openStream("body"), nullptr) << "a storage is not a stream";
    EXPECT_EQ(root.openStorage("\005SummaryInformatio"), nullptr);
    // Only ASCII letters fold.
    EXPECT_EQ(root.openStream("\xC3\xBC"
                              "berschrift"),
              nullptr);

    // A new child replaces one of the same name, of either kind.
    root.createStream("bODY").replace(bytesOf("now a stream"));
    EXPECT_EQ(root.openStorage("Body"), nullptr);
    ASSERT_NE(root.openStream("body"), nullptr);
    EXPECT_EQ(root.openStream("body")->name(), "bODY");
    root.createStorage("empty");
    EXPECT_EQ(root.openStream("Empty"), nullptr);
    EXPECT_NE(root.openStorage("EMPTY"), nullptr);

    // remove matches without case and returns false once nothing of that name is left.
    EXPECT_TRUE(root.remove("VACANT"));
    EXPECT_FALSE(root.remove("Vacant"));
    // The edited tree must survive a round trip just as the sample does.
    EXPECT_EQ(flat(CompoundFile::fromBytes(file->toBytes())->root()), flat(root));
}

TEST(CompoundTree, RejectsNamesTheContainerCannotHold) {
    const std::string cases[] = {
        "",
        std::string(32, 'x'),
        std::string(16, 'x') + "\xF0\x9F\x93\x9C" + std::string(14, 'x'), // 32 UTF-16 units
        "a/b",
        "a\\b",
        "a:b",
        "a!b",
        std::string("a\0b", 3),
        "\xFF",
        "\xC3",
    };
    auto file = CompoundFile::createInMemory();
    file->root().createStream("ok");
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        // All three ways of naming a child must throw invalid_argument, and the child count
        // afterwards shows none of them added anything.
        EXPECT_THROW(file->root().createStream(name), std::invalid_argument);
        EXPECT_THROW(file->root().createStorage(name), std::invalid_argument);
        EXPECT_THROW(file->root().copyTo("ok", file->root(), name), std::invalid_argument);
    }
    EXPECT_EQ(file->root().children().size(), 1u);
}

TEST(CompoundTree, CopyIsDeepAndReplacesTheTargetName) {
    auto file = CompoundFile::createInMemory();
    CompoundStorage& root = file->root();
    fillSample(root);
    CompoundStorage& other = root.createStorage("Other");
    other.createStream("Copy").replace(bytesOf("old stream of the same name"));

    // The storage copy replaces the stream called Copy and takes the spelling given as the target
    // name.
    ASSERT_TRUE(root.copyTo("Body", other, "copy"));
    EXPECT_EQ(other.openStream("Copy"), nullptr);
    CompoundStorage* copy = other.openStorage("COPY");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "copy");
    EXPECT_EQ(flat(*copy), flat(*root.openStorage("Body")));

    // Changing the copy's leaf leaves the original leaf unchanged, which shows the copy shares no
    // data.
    copy->openStorage("Nested")->openStorage("Deeper")->openStream("Leaf")->replace(
        bytesOf("changed"));
    EXPECT_EQ(root.openStorage("Body")
                  ->openStorage("Nested")
                  ->openStorage("Deeper")
                  ->openStream("Leaf")
                  ->data(),
              bytesOf("leaf"));

    // Into itself: the copy is taken before the storage grows.
    CompoundStorage& body = *root.openStorage("Body");
    const Flat bodyBefore = flat(body);
    // Copying Body into itself yields Again with Body's earlier contents and no Again inside
    // Again.
    ASSERT_TRUE(root.copyTo("Body", body, "Again"));
    EXPECT_EQ(flat(*body.openStorage("Again")), bodyBefore);

    ASSERT_TRUE(root.copyTo("Big", root, "Big2"));
    EXPECT_EQ(root.openStream("Big2")->data(), pattern(10000));
    // A missing source gives false rather than an exception.
    EXPECT_FALSE(root.copyTo("Missing", root, "Whatever"));
}

TEST(CompoundTree, RefusesToWriteWhatItCouldNotReadBack) {
    // 4100 children in one storage and storages 300 levels deep; toBytes must throw WriteFault
    // instead of producing a file.
    const std::pair<const char*, std::function<void(CompoundStorage&)>> cases[] = {
        {"too many children",
         [](CompoundStorage& root) {
             for (int i = 0; i < 4100; ++i)
                 root.createStream("s" + std::to_string(i));
         }},
        {"storages nested too deep",
         [](CompoundStorage& root) {
             CompoundStorage* s = &root;
             for (int i = 0; i < 300; ++i)
                 s = &s->createStorage("d");
         }},
    };
    for (const auto& [what, build] : cases) {
        SCOPED_TRACE(what);
        auto file = CompoundFile::createInMemory();
        build(file->root());
        EXPECT_EQ(codeOf([&] { file->toBytes(); }), StorageErrorCode::WriteFault);
    }
}

// Our writer uses 512-byte sectors; other writers use 4096, whose header is
// padded to a whole sector. libgsf can write those for us.
Bytes writeWithLargeSectors() {
    GsfOutput* sink = gsf_output_memory_new();
    // Asks libgsf for 4096-byte sectors and 64-byte small blocks; each child is closed and
    // released before its parent, and the root is closed before its bytes are read.
    GsfOutfile* root = gsf_outfile_msole_new_full(sink, 4096, 64);
    auto add = [](GsfOutfile* parent, const char* name, const Bytes& data) {
        GsfOutput* s = gsf_outfile_new_child(parent, name, FALSE);
        // An empty stream is created without a write call.
        if (!data.empty()) gsf_output_write(s, data.size(), data.data());
        gsf_output_close(s);
        g_object_unref(s);
    };
    add(root, "\005SummaryInformation", bytesOf("summary"));
    GsfOutput* body = gsf_outfile_new_child(root, "Body", TRUE);
    add(GSF_OUTFILE(body), "Big", pattern(10000));
    add(GSF_OUTFILE(body), "Empty", {});
    gsf_output_close(body);
    g_object_unref(body);
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
    // The bytes are copied out before the memory sink that owns them is released.
    Bytes bytes(data, data + gsf_output_size(sink));
    g_object_unref(sink);
    return bytes;
}

TEST(CompoundTree, ReadsLargeSectors) {
    const Bytes file = writeWithLargeSectors();
    // Header byte 0x1E holds the sector shift: 12 means 2^12 = 4096-byte sectors, so the test
    // really reads large sectors.
    ASSERT_EQ(file[0x1E], 12);
    const Flat expected = {
        {"\005SummaryInformation", "summary"},
        {"Body", "<storage>"},
        {"Body/Big",
         [] {
             const Bytes b = pattern(10000);
             return std::string(b.begin(), b.end());
         }()},
        {"Body/Empty", ""},
    };
    EXPECT_EQ(flat(CompoundFile::fromBytes(file)->root()), expected);
}

// ---- damaged input -----------------------------------------------------

Bytes sampleFile() {
    auto file = CompoundFile::createInMemory();
    fillSample(file->root());
    return file->toBytes();
}

TEST(CompoundRead, DamagedInputFailsWithInvalidFormat) {
    const Bytes good = sampleFile();
    // Offsets of the Body and Text entries in the sound file; the damage lambdas patch fields
    // relative to them.
    const std::size_t body = entryOffset(good, "Body");
    const std::size_t text = entryOffset(good, "Text");

    std::vector<std::pair<std::string, Bytes>> cases;
    auto add = [&](std::string what, const std::function<void(Bytes&)>& damage) {
        // Each case damages its own copy of the sound file, so one damage never masks another.
        Bytes b = good;
        damage(b);
        cases.emplace_back(std::move(what), std::move(b));
    };
    cases.emplace_back("empty", Bytes{});
    cases.emplace_back("text", bytesOf("This is not a compound file, just some words.\n"));
    // Truncations cut inside the header, at its end, after one sector, at half size, without the
    // last sector and one byte short.
    for (std::size_t keep : {std::size_t{8}, std::size_t{511}, std::size_t{512}, std::size_t{1024},
                             good.size() / 2, good.size() - 512, good.size() - 1})
        add("truncated to " + std::to_string(keep), [keep](Bytes& b) { b.resize(keep); });
    // Each of these shift values, from 0 up to 0xFF, must be refused.
    for (std::uint8_t shift : {0, 7, 8, 13, 31, 0xFF})
        add("sector shift " + std::to_string(shift), [shift](Bytes& b) { b[0x1E] = shift; });
    // 0x48 is Text's right-sibling link; pointing it at Text itself makes a cycle of one.
    add("directory entry its own sibling",
        [&](Bytes& b) { put32(b, text + 0x48, entryIndex(b, text)); });
    // Entry 0 is the root, so this sibling link leads back up the tree.
    add("sibling link back to the root", [&](Bytes& b) { put32(b, text + 0x48, 0); });
    add("root entry with a sibling", [&](Bytes& b) {
        // The root entry lies at the start of the directory; its left-sibling field at 0x44 is
        // given Text's index.
        put32(b, 512 + 512 * std::size_t{get32(b, 0x30)} + 0x44, entryIndex(b, text));
    });
    // 0x4C is Body's child link; pointing it at Body itself makes the storage its own child.
    add("storage containing itself", [&](Bytes& b) { put32(b, body + 0x4C, entryIndex(b, body)); });
    add("directory sector chained to itself", [&](Bytes& b) {
        const std::uint32_t dir = get32(b, 0x30);
        // The header's first allocation-table sector is read at 0x4C; its entry for the
        // directory's first sector lies at 4 × dir, and writing dir there chains that sector to
        // itself.
        const std::uint32_t fatSector = get32(b, 0x4C);
        put32(b, 512 + 512 * std::size_t{fatSector} + 4 * dir, dir);
    });
    // The first allocation-table sector is moved to a number far beyond the file's end.
    add("allocation table outside the file", [](Bytes& b) { put32(b, 0x4C, 0x00FFFFFF); });
    add("sibling link outside the directory", [&](Bytes& b) { put32(b, text + 0x44, 100000); });
    add("unknown entry type", [&](Bytes& b) { b[text + 0x42] = 7; });
    // The name length at 0x40 becomes 8 bytes, the four units of "Text" with no room for the
    // terminator that the sound value of 10 includes.
    add("name without terminator", [&](Bytes& b) { b[text + 0x40] = 8; });
    add("stream larger than the file", [&](Bytes& b) { put32(b, text + 0x78, 0x7FFFFFFF); });
    // Text holds 5 bytes; a size of 3000 claims far more than the sectors its chain holds.
    add("stream longer than its sectors", [&](Bytes& b) { put32(b, text + 0x78, 3000); });
    add("two names differing only in case", [&](Bytes& b) {
        // Hollow and Text are both children of Body; overwriting Hollow's name with "TEXT" and its
        // terminator, 5 units or 10 bytes set at 0x40, gives two siblings equal once case is
        // folded.
        const std::size_t hollow = entryOffset(b, "Hollow");
        const char renamed[] = "TEXT";
        for (int i = 0; i < 5; ++i) {
            b[hollow + 2 * i] = static_cast<std::uint8_t>(renamed[i]);
            b[hollow + 2 * i + 1] = 0;
        }
        b[hollow + 0x40] = 10;
    });

    for (const auto& [what, damaged] : cases) {
        SCOPED_TRACE(what);
        const Bytes& bytes = damaged; // clang 14 cannot capture a structured binding
        EXPECT_EQ(codeOf([&] { CompoundFile::fromBytes(bytes); }), StorageErrorCode::InvalidFormat);
    }
    // The fixture itself is sound, so every failure above is the damage's doing.
    EXPECT_EQ(flat(CompoundFile::fromBytes(good)->root()), [] {
        auto f = CompoundFile::createInMemory();
        fillSample(f->root());
        return flat(f->root());
    }());
}

// ---- files on disk -----------------------------------------------------

class CompoundFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces XXXXXX in place and creates the folder; a null result fails the set-up.
        std::string templ = ::testing::TempDir() + "compound-XXXXXX";
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        // A test removes the owner's write permission on the folder; giving it back first lets
        // remove_all delete what is inside.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    static Bytes readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file through istreambuf_iterator; a missing file gives empty bytes.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    static void writeFile(const std::string& p, const Bytes& bytes) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    static unsigned modeOf(const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }

    // A committed sample document at name, closed again.
    std::string sampleDocument(const std::string& name) {
        auto file = CompoundFile::create(path(name));
        fillSample(file->root());
        // The CompoundFile is destroyed on return, which frees the path for writers, as the tests
        // that open it for writing afterwards rely on.
        file->commit();
        return path(name);
    }

    fs::path dir_;
};

TEST_F(CompoundFileOnDisk, CommitWritesAPrivateFileThatOpensAgain) {
    const std::string doc = sampleDocument("doc.lcd");
    // A new file gets 0600, and the single entry in the folder shows no temporary file remains.
    EXPECT_EQ(modeOf(doc), 0600u);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"doc.lcd"});

    auto reader = CompoundFile::open(doc, CompoundFile::Mode::ReadShared);
    auto expected = CompoundFile::createInMemory();
    fillSample(expected->root());
    EXPECT_EQ(flat(reader->root()), flat(expected->root()));
}

TEST_F(CompoundFileOnDisk, CommitKeepsTheModeOfTheFileItReplaces) {
    const std::string doc = sampleDocument("doc.lcd");
    ASSERT_EQ(::chmod(doc.c_str(), 0640), 0);
    auto file = CompoundFile::open(doc, CompoundFile::Mode::ReadWriteExclusive);
    file->root().createStream("More");
    file->commit();
    EXPECT_EQ(modeOf(doc), 0640u);
}

// A document opened through a link is saved into the file the link names;
// the link stays.
TEST_F(CompoundFileOnDisk, CommitThroughALinkReplacesTheFileItNames) {
    const std::string doc = sampleDocument("doc.lcd");
    const std::string link = path("link.lcd");
    fs::create_symlink(doc, link);
    auto file = CompoundFile::open(link, CompoundFile::Mode::ReadWriteExclusive);
    file->root().createStream("More");
    file->commit();
    // Closing the writer before reopening the target shows the commit reached the file the link
    // names.
    file.reset();
    EXPECT_TRUE(fs::is_symlink(link));
    auto reader = CompoundFile::open(doc, CompoundFile::Mode::ReadShared);
    EXPECT_NE(reader->root().openStream("More"), nullptr);
}

TEST_F(CompoundFileOnDisk, FailedCommitLeavesTheOldFileAndNoTemporaryFile) {
    const std::string doc = sampleDocument("doc.lcd");
    const Bytes before = readFile(doc);
    auto file = CompoundFile::open(doc, CompoundFile::Mode::ReadWriteExclusive);
    file->root().createStream("Huge").replace(pattern(200000));

    // The temporary file cannot grow past the limit, as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // The limit lets the old size plus 4096 bytes through, far short of the 200000-byte stream, so
    // the commit fails part way as on a full disk.
    small.rlim_cur = before.size() + 4096;
    // With SIGXFSZ ignored, passing the limit makes the write fail instead of ending the process;
    // limit and handler are restored before any check below runs.
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const StorageErrorCode code = codeOf([&] { file->commit(); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, StorageErrorCode::DiskFull);
    EXPECT_EQ(readFile(doc), before);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"doc.lcd"});

    // The document is still ours and a later commit succeeds.
    EXPECT_EQ(codeOf([&] { CompoundFile::open(doc, CompoundFile::Mode::ReadWriteExclusive); }),
              StorageErrorCode::SharingViolation);
    file->commit();
    EXPECT_EQ(CompoundFile::open(doc, CompoundFile::Mode::ReadShared)
                  ->root()
                  .openStream("Huge")
                  ->data()
                  .size(),
              200000u);
}

TEST_F(CompoundFileOnDisk, CommitIntoAMissingFolderFailsCleanly) {
    auto file = CompoundFile::create(path("missing/doc.lcd"));
    file->root().createStream("A");
    // Nothing is created in the test folder either, so no temporary file is left behind.
    EXPECT_EQ(codeOf([&] { file->commit(); }), StorageErrorCode::PathNotFound);
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(CompoundFileOnDisk, MissingPermissionIsAccessDenied) {
    // Permission bits do not stop root, so the checks below would not fail.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string doc = sampleDocument("doc.lcd");
    const Bytes before = readFile(doc);

    // A read-only file cannot be opened for writing; mode 0600 is restored before the next step.
    ASSERT_EQ(::chmod(doc.c_str(), 0400), 0);
    EXPECT_EQ(codeOf([&] { CompoundFile::open(doc, CompoundFile::Mode::ReadWriteExclusive); }),
              StorageErrorCode::AccessDenied);
    ASSERT_EQ(::chmod(doc.c_str(), 0600), 0);

    auto file = CompoundFile::open(doc, CompoundFile::Mode::ReadWriteExclusive);
    file->root().createStream("More");
    // Without write permission on the folder the commit fails with AccessDenied, and the old file
    // and the folder's listing stay as they were.
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(codeOf([&] { file->commit(); }), StorageErrorCode::AccessDenied);
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(readFile(doc), before);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"doc.lcd"});
}

TEST_F(CompoundFileOnDisk, RevertReturnsToTheLastCommit) {
    const std::string doc = sampleDocument("doc.lcd");
    auto file = CompoundFile::open(doc, CompoundFile::Mode::ReadWriteExclusive);
    const Flat opened = flat(file->root());

    file->root().remove("Body");
    file->root().openStream("Big")->truncate(10);
    file->root().createStorage("New");
    // Revert discards the removal, the truncation and the new storage together.
    file->revert();
    EXPECT_EQ(flat(file->root()), opened);

    file->root().createStream("Kept").replace(bytesOf("kept"));
    file->commit();
    const Flat committed = flat(file->root());
    file->root().remove("Kept");
    // After a commit, revert returns to the committed tree, not to the one first opened.
    file->revert();
    EXPECT_EQ(flat(file->root()), committed);

    auto fresh = CompoundFile::create(path("new.lcd"));
    fresh->root().createStream("Unsaved");
    // A document that was never committed reverts to an empty root.
    fresh->revert();
    EXPECT_TRUE(fresh->root().children().empty());
}

TEST_F(CompoundFileOnDisk, AWriterKeepsOtherWritersOut) {
    const std::string doc = sampleDocument("doc.lcd");
    const auto kWrite = CompoundFile::Mode::ReadWriteExclusive;
    {
        auto writer = CompoundFile::open(doc, kWrite);
        // A second writer and a create of the same path are both refused while readers still open
        // it.
        EXPECT_EQ(codeOf([&] { CompoundFile::open(doc, kWrite); }),
                  StorageErrorCode::SharingViolation);
        EXPECT_EQ(codeOf([&] { CompoundFile::create(doc); }), StorageErrorCode::SharingViolation);
        // Readers are not kept out.
        EXPECT_NO_THROW(CompoundFile::open(doc, CompoundFile::Mode::ReadShared));

        // The lock passes to the new file at commit without a gap.
        writer->root().createStream("More");
        writer->commit();
        // Straight after the commit the path is still locked for writers.
        EXPECT_EQ(codeOf([&] { CompoundFile::open(doc, kWrite); }),
                  StorageErrorCode::SharingViolation);
    }
    // Leaving the block destroys the writer, and the path is free again.
    EXPECT_NO_THROW(CompoundFile::open(doc, kWrite));

    // A new document holds its path from the first commit on.
    auto created = CompoundFile::create(path("new.lcd"));
    created->commit();
    EXPECT_EQ(codeOf([&] { CompoundFile::open(path("new.lcd"), kWrite); }),
              StorageErrorCode::SharingViolation);
}

TEST_F(CompoundFileOnDisk, CommitAsMovesTheFileAndItsLock) {
    const auto kWrite = CompoundFile::Mode::ReadWriteExclusive;
    const std::string first = sampleDocument("first.lcd");
    const Bytes firstBytes = readFile(first);
    auto file = CompoundFile::open(first, kWrite);
    file->root().createStream("More");

    // Another writer's file at the new path is not taken over.
    {
        const std::string held = sampleDocument("held.lcd");
        auto other = CompoundFile::open(held, kWrite);
        // A path held by another writer is refused, and the document keeps its old path.
        EXPECT_EQ(codeOf([&] { file->commitAs(held); }), StorageErrorCode::SharingViolation);
        EXPECT_EQ(file->path(), first);
    }
    // A missing folder fails and leaves everything as it was.
    EXPECT_EQ(codeOf([&] { file->commitAs(path("no/such/folder.lcd")); }),
              StorageErrorCode::PathNotFound);
    EXPECT_EQ(file->path(), first);

    // commitAs writes a 0600 file at the new path, takes the lock there and frees the old file,
    // whose contents stay as they were.
    file->commitAs(path("second.lcd"));
    EXPECT_EQ(file->path(), path("second.lcd"));
    EXPECT_EQ(modeOf(path("second.lcd")), 0600u);
    EXPECT_EQ(readFile(first), firstBytes) << "the old file keeps what it had";
    EXPECT_NO_THROW(CompoundFile::open(first, kWrite)) << "and is free again";
    EXPECT_EQ(codeOf([&] { CompoundFile::open(path("second.lcd"), kWrite); }),
              StorageErrorCode::SharingViolation);
    auto reread = CompoundFile::open(path("second.lcd"), CompoundFile::Mode::ReadShared);
    EXPECT_NE(reread->root().openStream("More"), nullptr);

    // A document that lived in memory gets its first file the same way.
    auto fresh = CompoundFile::createInMemory();
    fillSample(fresh->root());
    // An in-memory document gets its path from commitAs; the later plain commit writes to that
    // path.
    fresh->commitAs(path("fresh.lcd"));
    fresh->root().createStream("Later");
    fresh->commit();
    EXPECT_NE(CompoundFile::open(path("fresh.lcd"), CompoundFile::Mode::ReadShared)
                  ->root()
                  .openStream("Later"),
              nullptr);
}

TEST_F(CompoundFileOnDisk, WriteCopyLeavesTheFileItsPathAndChanges) {
    const std::string doc = sampleDocument("doc.lcd");
    const Bytes committed = readFile(doc);
    auto file = CompoundFile::open(doc, CompoundFile::Mode::ReadWriteExclusive);
    file->root().createStream("Unsaved");
    // writeCopy puts the unsaved tree at another path while the document's own path, file and
    // pending changes stay; the revert below still drops Unsaved, so the copy committed nothing.
    file->writeCopy(path("copy.lcd"));
    file->writeCopy(path("copy.lcd")); // a second copy replaces the first

    EXPECT_EQ(file->path(), doc);
    EXPECT_EQ(readFile(doc), committed);
    EXPECT_EQ(modeOf(path("copy.lcd")), 0600u);
    auto copy = CompoundFile::open(path("copy.lcd"), CompoundFile::Mode::ReadShared);
    EXPECT_NE(copy->root().openStream("Unsaved"), nullptr);
    file->revert();
    EXPECT_EQ(file->root().openStream("Unsaved"), nullptr);
}

TEST_F(CompoundFileOnDisk, OnlyWritersCommit) {
    const std::string doc = sampleDocument("doc.lcd");
    auto reader = CompoundFile::open(doc, CompoundFile::Mode::ReadShared);
    reader->root().createStream("More");
    // A shared reader and a document made from bytes both refuse to commit, and the file on disk
    // gains nothing.
    EXPECT_EQ(codeOf([&] { reader->commit(); }), StorageErrorCode::AccessDenied);
    auto memory = CompoundFile::fromBytes(readFile(doc));
    EXPECT_EQ(codeOf([&] { memory->commit(); }), StorageErrorCode::AccessDenied);
    EXPECT_EQ(CompoundFile::open(doc, CompoundFile::Mode::ReadShared)->root().openStream("More"),
              nullptr);
}

TEST_F(CompoundFileOnDisk, OpeningWhatIsNotADocument) {
    writeFile(path("empty"), {});
    writeFile(path("text"), bytesOf("plain words\n"));
    fs::create_directory(path("folder"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // Only a missing path gives FileNotFound; an empty file, plain text, a folder and a pipe all
    // give InvalidFormat when opened for reading.
    const std::pair<std::string, StorageErrorCode> cases[] = {
        {"missing", StorageErrorCode::FileNotFound}, {"empty", StorageErrorCode::InvalidFormat},
        {"text", StorageErrorCode::InvalidFormat},   {"folder", StorageErrorCode::InvalidFormat},
        {"fifo", StorageErrorCode::InvalidFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(
            codeOf([&] { CompoundFile::open(path(c.first), CompoundFile::Mode::ReadShared); }),
            c.second);
    }
    // A folder opened for writing gives AccessDenied instead.
    EXPECT_EQ(
        codeOf([&] { CompoundFile::open(path("folder"), CompoundFile::Mode::ReadWriteExclusive); }),
        StorageErrorCode::AccessDenied);
}

// ---- an independent reader ---------------------------------------------

TEST_F(CompoundFileOnDisk, OlefileReadsWhatWeWrite) {
    if (!testing::OlefileAvailable()) GTEST_SKIP() << "/usr/bin/python3 has no olefile";
    const std::string doc = sampleDocument("doc.lcd");

    // One line per entry, sorted: path, kind, and the stream's bytes in hex
    // (abridged for long streams).
    const char* script = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
def show(s):
    return ''.join(c if 32 <= ord(c) < 127 else '<%x>' % ord(c) for c in s)
lines = []
for e in ole.listdir(streams=True, storages=True):
    p = show('/'.join(e))
    if ole.get_type(e) == olefile.STGTY_STREAM:
        data = ole.openstream(e).read()
        lines.append('%s|stream|%d|%s' % (p, len(data), data[:16].hex()))
    else:
        lines.append('%s|storage' % p)
print('\n'.join(sorted(lines)))
)";
    // The script is written into the test folder, so TearDown removes it with everything else.
    const std::string scriptPath = path("list.py");
    std::ofstream(scriptPath) << script;
    const std::string listing =
        testing::RunAndCapture("/usr/bin/python3 " + scriptPath + " " + doc);

    // Lowercase hex of at most the first 16 bytes, matching what data[:16].hex() prints in the
    // script.
    auto hex = [](const Bytes& b) {
        std::string s;
        char buf[3];
        for (std::size_t i = 0; i < b.size() && i < 16; ++i) {
            std::snprintf(buf, sizeof buf, "%02x", b[i]);
            s += buf;
        }
        return s;
    };
    auto stream = [&](const std::string& p, const Bytes& b) {
        return p + "|stream|" + std::to_string(b.size()) + "|" + hex(b);
    };
    // The <5>, <dc> and <1f4dc> spellings are what show() prints for the control byte and the
    // non-ASCII names in fillSample.
    std::vector<std::string> expected = {
        stream("<5>SummaryInformation", bytesOf("summary")),
        stream("Empty", {}),
        stream("Big", pattern(10000)),
        stream("Cutoff", pattern(4096)),
        stream("BelowCutoff", pattern(4095)),
        "Vacant|storage",
        "Body|storage",
        stream("Body/Text", bytesOf("Hello")),
        "Body/Hollow|storage",
        "Body/Nested|storage",
        "Body/Nested/Deeper|storage",
        stream("Body/Nested/Deeper/Leaf", bytesOf("leaf")),
        stream(std::string(31, 'L'), bytesOf("longest name")),
        stream("<dc>berschrift", bytesOf("umlaut")),
        stream("<1f4dc>", bytesOf("outside the basic plane")),
    };
    // Both sides are sorted lines of printable ASCII, so Python's ordering and std::sort agree.
    std::sort(expected.begin(), expected.end());
    std::string joined;
    for (const auto& line : expected)
        joined += line + "\n";
    EXPECT_EQ(listing, joined);
}

} // namespace
} // namespace lawcrate
