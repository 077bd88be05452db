// The document catalog: what a build over template folders lists, what it
// keeps in its cache, and how later builds follow templates that are added,
// removed, brought back or damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "app/catalog_builder.h"
#include "app/catalog_cache.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/catalog_templates.h"
#include "support/olefile.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// One line per entry and indented lines per variant, for comparing whole catalogs.
std::string render(const DocumentCatalog& catalog) {
    // Entries that hold variants have an empty file name and show a variant name in variantText.
    // Each variant line gives its own file and kind.
    std::ostringstream out;
    for (const CatalogEntry& e : catalog.entries) {
        out << e.title << " | " << e.fileName << " | " << e.variantText << " | " << e.kind << "\n";
        for (const CatalogVariant& v : e.variants)
            out << "  " << v.name << " | " << v.fileName << " | " << v.kind << "\n";
    }
    return out.str();
}

// Shows each file the catalog remembers, with its SeenIn value as a number. In the last check
// below, installed-folder files show 1 and user-folder files show 2.
std::string renderFiles(const DocumentCatalog& catalog) {
    std::string out;
    for (const CatalogFile& f : catalog.files)
        out += f.name + ":" + std::to_string(static_cast<int>(f.seen)) + " ";
    return out;
}

class CatalogFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart. remove_all clears anything a crashed
        // earlier run left behind.
        root_ = fs::path(::testing::TempDir()) / ("catalog-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(installed());
        fs::create_directories(user());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path installed() const { return root_ / "installed"; }
    fs::path user() const { return root_ / "user"; }
    fs::path cache() const { return root_ / "cache" / "filenew.cfg"; }
    // The installed folder comes first, and its copy wins when both folders hold a template of the
    // same name.
    std::vector<CatalogFolder> folders() const {
        return {{installed().string(), SeenIn::InstalledFolder},
                {user().string(), SeenIn::UserFolder}};
    }
    CatalogBuild build() { return BuildCatalog(folders(), cache().string()); }

    // Writes a real template file whose heading carries only the fields the catalog reads.
    void put(const fs::path& folder, const std::string& file, const std::string& title,
             const std::string& variant, std::uint16_t kind, const std::string& keywords = "") {
        TemplateHeading heading;
        heading.title = title;
        heading.variantName = variant;
        heading.catalogKind = kind;
        heading.searchKeywords = keywords;
        testing::writeCatalogTemplate(folder / file, heading);
    }

    fs::path root_;
};

// The runs share one set of folders and one cache. Each run applies its change on top of
// everything earlier runs left, so their order matters.
TEST_F(CatalogFolders, BuildsFollowTheTemplatesFromRunToRun) {
    // The first run's folders: plain entries, two state versions under one
    // title, the wills, a kind past the known ones, a user's own template,
    // a file that is no template, and files the catalog does not look at.
    put(installed(), "RLEASE.CSI", "Residential Lease", "", 4, "rent landlord tenant");
    put(installed(), "LIW_AL.CSI", "Living Will", "Alabama", 0);
    // Blanks and a tab around the title and variant are trimmed, which makes this the same "Living
    // Will" entry as LIW_AL.CSI.
    put(installed(), "LIW_AK.CSI", " Living Will ", " Alaska\t", 0);
    put(installed(), "SINGEL.CSI", "Last Will and Testament", "Single person", 5);
    // A lowercase ".csi" extension is still read.
    put(installed(), "SPOUSE.csi", "Last Will and Testament", "Married", 5);
    // Kind 9 is unknown and is listed as kind 4.
    put(installed(), "ODDITY.CSI", "Odd Kind", "", 9);
    put(user(), "ZONING.CSI", "Zoning Letter", "", 4);
    // BROKEN.CSI is the one problem in each early run. NOTES.txt and the FOLDER.CSI directory are
    // skipped without a problem.
    testing::writeFile(installed() / "BROKEN.CSI", std::string("not a compound file"));
    testing::writeFile(installed() / "NOTES.txt", std::string("no template"));
    fs::create_directory(installed() / "FOLDER.CSI");

    // 7 templates are read on the first run: the six installed ones that parse, plus ZONING.CSI.
    // Entries are sorted by title.
    const std::string firstCatalog = "Last Will and Testament |  | Single person | 5\n"
                                     "  Married | SPOUSE.csi | 5\n"
                                     "  Single person | SINGEL.CSI | 5\n"
                                     "Living Will |  | Alaska | 0\n"
                                     "  Alabama | LIW_AL.CSI | 0\n"
                                     "  Alaska | LIW_AK.CSI | 0\n"
                                     "Odd Kind | ODDITY.CSI |  | 4\n"
                                     "Residential Lease | RLEASE.CSI |  | 4\n"
                                     "Zoning Letter | ZONING.CSI |  | 4\n";
    const std::string withoutAlaska = "Last Will and Testament |  | Single person | 5\n"
                                      "  Married | SPOUSE.csi | 5\n"
                                      "  Single person | SINGEL.CSI | 5\n"
                                      "Living Will |  | Alaska | 0\n"
                                      "  Alabama | LIW_AL.CSI | 0\n"
                                      "Odd Kind | ODDITY.CSI |  | 4\n"
                                      "Residential Lease | RLEASE.CSI |  | 4\n"
                                      "Zoning Letter | ZONING.CSI |  | 4\n";
    const std::string withGift = withoutAlaska + "Zoo Gift | ZOOGFT.CSI |  | 4\n";
    const std::string allBack = firstCatalog + "Zoo Gift | ZOOGFT.CSI |  | 4\n";

    const struct {
        const char* what;
        std::function<void()> change;
        std::string catalog;
        std::size_t templatesRead;
        bool cacheWritten;
        std::size_t problems; // the broken template each time, and what else went wrong
    } runs[] = {
        {"the first run reads every template", [] {}, firstCatalog, 7, true, 1},
        {"the next run opens no template listed before", [] {}, firstCatalog, 0, false, 1},
        {"a removed template is dropped", [&] { fs::remove(installed() / "LIW_AK.CSI"); },
         withoutAlaska, 0, true, 1},
        {"an added template is read", [&] { put(user(), "ZOOGFT.CSI", "Zoo Gift", "", 4); },
         withGift, 1, true, 1},
        {"a template that comes back is listed again",
         [&] { put(installed(), "LIW_AK.CSI", "Living Will", "Alaska", 0); }, allBack, 1, true, 1},
        {"a damaged cache is built anew from the templates",
         [&] { testing::writeFile(cache(), std::string(600, 'x')); }, allBack, 8, true, 2},
        {"a cache whose catalog stream is cut short is built anew",
         [&] {
             // The cache stays a valid compound file, and only its catalog stream is cut to 20
             // bytes. This tests the stream decoder rather than the file format.
             auto file =
                 CompoundFile::open(cache().string(), CompoundFile::Mode::ReadWriteExclusive);
             file->root().openStream(kCatalogStream)->truncate(20);
             file->commit();
         },
         allBack, 8, true, 2},
        {"a template read with the damaged one mended",
         [&] { put(installed(), "BROKEN.CSI", "Bill of Sale", "", 4); },
         "Bill of Sale | BROKEN.CSI |  | 4\n" + allBack, 1, true, 0},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        // The change runs before the build, so each build sees the folders as that run left them.
        run.change();
        const CatalogBuild result = build();
        EXPECT_EQ(render(result.catalog), run.catalog);
        EXPECT_EQ(result.templatesRead, run.templatesRead);
        EXPECT_EQ(result.cacheWritten, run.cacheWritten);
        EXPECT_EQ(result.problems.size(), run.problems);
        // The cache holds what the build found, with nothing seen yet.
        auto cached = CompoundFile::open(cache().string(), CompoundFile::Mode::ReadShared);
        const DocumentCatalog reread =
            ReadCatalogConfig(cached->root().openStream(kCatalogStream)->data());
        EXPECT_EQ(render(reread), run.catalog);
        EXPECT_EQ(reread.files.size(), result.catalog.files.size());
    }
    // A final build with nothing changed. Its file list holds every name in name order, the
    // once-broken file included.
    const CatalogBuild last = build();
    EXPECT_EQ(renderFiles(last.catalog),
              "BROKEN.CSI:1 LIW_AK.CSI:1 LIW_AL.CSI:1 ODDITY.CSI:1 RLEASE.CSI:1 SINGEL.CSI:1 "
              "SPOUSE.csi:1 ZONING.CSI:2 ZOOGFT.CSI:2 ");
    EXPECT_EQ(last.catalog.keywords.at("RLEASE.CSI"), "rent landlord tenant");
    // A name with a folder part is refused with an empty path, so lookups stay within the listed
    // folders.
    EXPECT_EQ(CatalogTemplatePath(folders(), "ZOOGFT.CSI"), (user() / "ZOOGFT.CSI").string());
    EXPECT_EQ(CatalogTemplatePath(folders(), "../user/ZOOGFT.CSI"), "");
}

// Templates sharing a title: a plain one takes the entry's place, and of two
// variants with one name the one read later stays. A template installed in
// both folders is the installed one.
TEST_F(CatalogFolders, TemplatesThatShareATitle) {
    // A2.CSI is read after A1.CSI and takes the plain entry's place. B2.CSI likewise replaces
    // B1.CSI as the "Secured" variant.
    put(installed(), "A1.CSI", "Bill of Sale", "", 4);
    put(installed(), "A2.CSI", "Bill of Sale", "", 4);
    put(installed(), "B1.CSI", "Promissory Note", "Secured", 4);
    put(installed(), "B2.CSI", "Promissory Note", "Secured", 4);
    put(installed(), "C1.CSI", "Deed", "", 4);
    // The same file name in the user folder is passed over, so "My Own Deed" never appears.
    put(user(), "C1.CSI", "My Own Deed", "", 4);
    const CatalogBuild result = build();
    EXPECT_EQ(render(result.catalog), "Bill of Sale | A2.CSI |  | 4\n"
                                      "Deed | C1.CSI |  | 4\n"
                                      "Promissory Note |  | Secured | 4\n"
                                      "  Secured | B2.CSI | 4\n");
}

TEST_F(CatalogFolders, AFolderThatCannotBeReadIsPassedOverWithItsReason) {
    put(installed(), "RLEASE.CSI", "Residential Lease", "", 4);
    // A file where the user's templates folder should be.
    fs::remove_all(user());
    // With a plain file at the user folder's path, listing it fails. The problem text must contain
    // that path.
    testing::writeFile(user(), std::string("no folder"));
    CatalogBuild result = build();
    EXPECT_EQ(render(result.catalog), "Residential Lease | RLEASE.CSI |  | 4\n");
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find(user().string()), std::string::npos);

    // root ignores permission bits, so the unreadable-folder half cannot fail as intended there.
    if (::geteuid() == 0) return; // root reads every folder
    fs::remove(user());
    fs::create_directory(user());
    put(user(), "ZONING.CSI", "Zoning Letter", "", 4);
    fs::permissions(user(), fs::perms::none);
    result = build();
    // Permissions are restored before any check, so TearDown's remove_all can delete the folder
    // even if an expectation fails.
    fs::permissions(user(), fs::perms::owner_all);
    EXPECT_EQ(render(result.catalog), "Residential Lease | RLEASE.CSI |  | 4\n");
    EXPECT_EQ(result.problems.size(), 1u);
}

TEST_F(CatalogFolders, ACacheThatCannotBeWrittenLeavesTheCatalogWhole) {
    put(installed(), "RLEASE.CSI", "Residential Lease", "", 4);
    // A file at the cache folder's path stops the cache from being written. The catalog is still
    // returned whole, with one problem.
    testing::writeFile(root_ / "cache", std::string("a file where the cache folder should be"));
    const CatalogBuild result = build();
    EXPECT_EQ(render(result.catalog), "Residential Lease | RLEASE.CSI |  | 4\n");
    EXPECT_FALSE(result.cacheWritten);
    EXPECT_EQ(result.problems.size(), 1u);
}

// The cache file read by another reader of compound files, and its catalog
// stream decoded byte by byte from the layout.
TEST_F(CatalogFolders, TheCacheFileReadIndependently) {
    // A separate reader checks the cache's on-disk layout, so a change to the writer cannot pass
    // by matching its own reader.
    if (!testing::OlefileAvailable()) GTEST_SKIP() << "python3-olefile is not installed";
    put(installed(), "RLEASE.CSI", "Residential Lease", "", 4);
    put(installed(), "LIW_AL.CSI", "Living Will", "Alabama", 0);
    put(installed(), "LIW_AK.CSI", "Living Will", "Alaska", 0);
    ASSERT_TRUE(build().cacheWritten);
    // Decodes CONFIG by hand: little-endian 16-bit words and NUL-ended cp1252 texts. First comes
    // the file-name count and names, then the entry count. Each entry has title, variant text,
    // file, kind and a has-variants word; when that word is set, a variant count and each
    // variant's name, file and kind follow.
    const std::string script = R"(
import olefile, struct, sys
ole = olefile.OleFileIO(sys.argv[1])
print(sorted('/'.join(e) for e in ole.listdir()))
data = ole.openstream('CONFIG').read()
pos = 0
def word():
    global pos
    value = struct.unpack_from('<H', data, pos)[0]; pos += 2; return value
def text():
    global pos
    end = data.index(b'\0', pos); value = data[pos:end].decode('cp1252'); pos = end + 1; return value
print('files', [text() for _ in range(word())])
for _ in range(word()):
    title, variant, file, kind, has = text(), text(), text(), word(), word()
    print('entry', title, '|', variant, '|', file, '|', kind, '|', has)
    if has:
        for _ in range(word()):
            print('  variant', text(), '|', text(), '|', word())
print('left', len(data) - pos)
)";
    const fs::path scriptPath = root_ / "read_cache.py";
    testing::writeFile(scriptPath, script);
    int status = -1;
    const std::string out = testing::RunAndCapture(
        "/usr/bin/python3 '" + scriptPath.string() + "' '" + cache().string() + "'", &status);
    EXPECT_EQ(status, 0);
    // The storage has exactly a CONFIG and a KEYWORDS stream. "left 0" shows that no bytes follow
    // the last entry.
    EXPECT_EQ(out, "['CONFIG', 'KEYWORDS']\n"
                   "files ['LIW_AK.CSI', 'LIW_AL.CSI', 'RLEASE.CSI']\n"
                   "entry Living Will | Alaska |  | 0 | 1\n"
                   "  variant Alabama | LIW_AL.CSI | 0\n"
                   "  variant Alaska | LIW_AK.CSI | 0\n"
                   "entry Residential Lease |  | RLEASE.CSI | 4 | 0\n"
                   "left 0\n");
}

// Damaged catalog streams are refused whole, never read past their end.
TEST(CatalogCache, DamagedStreamsAreRefused) {
    DocumentCatalog catalog;
    InsertTemplate(catalog, {"Living Will", "Alabama", "", "", "", 0}, "LIW_AL.CSI",
                   SeenIn::InstalledFolder);
    InsertTemplate(catalog, {"Residential Lease", "", "", "rent", "", 4}, "RLEASE.CSI",
                   SeenIn::UserFolder);
    const Bytes good = WriteCatalogConfig(catalog);
    const DocumentCatalog reread = ReadCatalogConfig(good);
    EXPECT_EQ(render(reread), render(catalog));
    // Every proper prefix, the empty one included, must throw. The reader then can't accept a
    // stream that merely stops at a record boundary.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes shorter(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(ReadCatalogConfig(shorter), CatalogCacheError) << "cut at " << cut;
    }
    // One extra trailing byte is refused too, so the whole stream must be consumed.
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_THROW(ReadCatalogConfig(longer), CatalogCacheError);
    Bytes badFlag = good;
    // The first entry's "has variants" word follows its three texts and kind.
    const std::size_t flagAt = 2 + 11 + 11 + 2 + 12 + 8 + 1 + 2;
    // Checking the low byte is 1 proves the offset lands on the flag before it is corrupted. Any
    // value other than 0 or 1 must be refused.
    ASSERT_EQ(badFlag.at(flagAt), 1);
    badFlag[flagAt] = 7;
    EXPECT_THROW(ReadCatalogConfig(badFlag), CatalogCacheError);

    DocumentCatalog withKeywords = reread;
    // Keywords live in their own stream and are merged into an already-read catalog, keyed by file
    // name.
    ReadCatalogKeywords(WriteCatalogKeywords(catalog), withKeywords);
    EXPECT_EQ(withKeywords.keywords.at("RLEASE.CSI"), "rent");
    // Malformed keyword bytes throw instead of being partly merged.
    EXPECT_THROW(ReadCatalogKeywords(Bytes{1, 0, 'A'}, withKeywords), CatalogCacheError);
}

} // namespace
} // namespace lawcrate
