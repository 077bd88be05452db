// The document catalog over a thousand templates: the first build of a run
// with no cache, a build that finds its cache up to date, and word searches
// over the built catalog, as the New Document window runs them.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "app/catalog_builder.h"
#include "app/catalog_search.h"
#include "app/catalog_tree.h"
#include "support/catalog_templates.h"

namespace {

namespace fs = std::filesystem;
using namespace lawcrate;

constexpr int kTemplates = 1000;

// A thousand templates: 700 documents of their own, 300 variants of 60 titles.
struct Library {
    fs::path root;
    Library() {
        // Each process gets its own folder, named by its process ID. Any folder left over from an
        // earlier run with the same ID is removed before the templates are written.
        root = fs::temp_directory_path() / ("catalog_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        const char* subjects[] = {"Lease",        "Power of Attorney", "Promissory Note",
                                  "Bill of Sale", "Agreement",         "Letter",
                                  "Notice",       "Release",           "Will",
                                  "Deed"};
        for (int i = 0; i < kTemplates; ++i) {
            TemplateHeading heading;
            const std::string subject = subjects[i % 10];
            if (i < 700) {
                heading.title = subject + " form " + std::to_string(i);
            } else {
                // A variant's title repeats every 60 templates, and 60 is a multiple of 10, so
                // each group number always pairs with the same subject. For example, i=700 and
                // i=760 both give "Lease group 40" and differ only in variantName.
                heading.title = subject + " group " + std::to_string(i % 60);
                heading.variantName = "Version " + std::to_string(i);
            }
            heading.catalogKind = 4;
            // Every template carries "landlord" among its keywords, so the argument-0 search below
            // matches all thousand. The numbered keyword is unique to each template.
            heading.searchKeywords = "keyword" + std::to_string(i) + " contract landlord tenant";
            heading.description = "@BA document for the benchmark.";
            testing::writeCatalogTemplate(root / "templates" / ("T" + std::to_string(i) + ".CSI"),
                                          heading);
        }
    }
    // library() holds the only instance in a function static, so the folder is removed at program
    // exit.
    ~Library() { fs::remove_all(root); }
    std::vector<CatalogFolder> folders() const {
        return {{(root / "templates").string(), SeenIn::InstalledFolder}};
    }
    std::string cache() const { return (root / "filenew.cfg").string(); }
};

const Library& library() {
    // The static is built on the first call, so the thousand files are written once and shared by
    // all three benchmarks. Each benchmark calls this before its timed loop.
    static const Library shared;
    return shared;
}

void BM_CatalogFirstBuild(benchmark::State& state) {
    const Library& lib = library();
    for (auto _ : state) {
        // Removing the cache in each round forces every build to be a first build.
        fs::remove(lib.cache());
        const CatalogBuild build = BuildCatalog(lib.folders(), lib.cache());
        benchmark::DoNotOptimize(build.catalog.entries.size());
    }
}
BENCHMARK(BM_CatalogFirstBuild)->Unit(benchmark::kMillisecond);

void BM_CatalogBuildWithCache(benchmark::State& state) {
    const Library& lib = library();
    // This untimed build leaves an up-to-date cache. The check below then skips the benchmark if
    // any timed build reads a template or writes the cache.
    BuildCatalog(lib.folders(), lib.cache());
    for (auto _ : state) {
        const CatalogBuild build = BuildCatalog(lib.folders(), lib.cache());
        if (build.templatesRead != 0 || build.cacheWritten) state.SkipWithError("cache not used");
        benchmark::DoNotOptimize(build.catalog.entries.size());
    }
}
BENCHMARK(BM_CatalogBuildWithCache)->Unit(benchmark::kMillisecond);

void BM_CatalogSearch(benchmark::State& state) {
    const Library& lib = library();
    // The catalog is built once, before the loop, so only SearchTree is timed.
    const DocumentCatalog catalog = BuildCatalog(lib.folders(), "").catalog;
    const SearchCriterion criterion =
        ParseSearchCriterion(state.range(0) ? "power attorney" : "landlord");
    for (auto _ : state) {
        const auto found = SearchTree(catalog, criterion.terms);
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_CatalogSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
