// What the compiler writes: files the loader reads and stores back to the
// same bytes, the same bytes every time, and object trees that keep the
// rules the rest of the program relies on.

#include <gtest/gtest.h>

#include <filesystem>

#include "authoring/template_compiler.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

namespace lawcrate::authoring {
namespace {

const std::filesystem::path kSourceDir = LAWCRATE_SOURCE_DIR;

using testing::readFile;

struct Compiled {
    CompileResult result;
    std::unique_ptr<Template> tmpl;
};

CompileOptions options() {
    CompileOptions o;
    o.dictionary = &testing::bundledDictionary();
    // The help file beside the source, or a state document's as the build makes it.
    o.readFile = [](const std::string& name) -> std::optional<std::string> {
        const std::filesystem::path p(name);
        if (p.extension() != ".lhf") return std::nullopt;
        std::string help = testing::bundledHelpFile(p.stem().string());
        if (help.empty()) return std::nullopt;
        return help;
    };
    return o;
}

CompileResult compileTemplate(const std::string& name) {
    return CompileTemplate(testing::bundledTemplateSource(name), options());
}

std::unique_ptr<Template> load(const std::vector<std::uint8_t>& bytes) {
    auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
    return LoadTemplate(file->root());
}

class BundledTemplate : public ::testing::TestWithParam<std::string> {};

TEST_P(BundledTemplate, CompilesLoadsAndStoresBackToTheSameBytes) {
    const CompileResult first = compileTemplate(GetParam());
    ASSERT_TRUE(first.ok()) << FormatCompileError(GetParam() + ".lct", first);
    const CompileResult second = compileTemplate(GetParam());
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first.bytes, second.bytes) << "the same source must give the same bytes";

    std::unique_ptr<Template> t = load(first.bytes);
    auto again = CompoundFile::createInMemory();
    StoreTemplate(t->info(), again->root());
    const Bytes stored = again->toBytes();
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), first.bytes);
}

TEST_P(BundledTemplate, KeepsTheFormatsRules) {
    const CompileResult r = compileTemplate(GetParam());
    ASSERT_TRUE(r.ok()) << FormatCompileError(GetParam() + ".lct", r);
    std::unique_ptr<Template> t = load(r.bytes);
    const CcsiDocInfo& info = t->info();
    EXPECT_FALSE(info.title.empty());
    EXPECT_NE(info.signingHelpContext, 0);
    EXPECT_FALSE(info.helpFile.empty());
    EXPECT_NE(info.templateDate, 0u);

    // Field 0 is reserved: no page asks it and nothing shows it.
    const CcsiField* zero = t->FindFieldByNumber(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(static_cast<const CcsiEntryField*>(zero)->shownFragment, nullptr);
    // Every field is its own decision node.
    for (std::uint32_t n = 0; n < t->fieldCount(); ++n)
        EXPECT_EQ(t->FindFieldByNumber(n)->nodeIndex, n);
    EXPECT_EQ(info.ruleBase.nodeCount(), t->fieldCount());

    // Every screen has one of the shapes the worksheet reads without
    // running it: a page, a page behind a condition, a series start or a
    // series end.
    const RuleBase& rb = info.ruleBase;
    const auto& image = rb.image();
    for (std::uint32_t s = rb.ruleCount(); s < rb.entryCount(); ++s) {
        const std::size_t p = rb.entry(s).program;
        // A series end, the shortest shape, may be the last thing in the image.
        ASSERT_LT(p + 1, image.size());
        const std::uint8_t first = image[p];
        if (first == 64) { // RETURN
            EXPECT_EQ(image[p + 1], 6);
        } else if (first == 1 && p + 4 < image.size() && image[p + 3] == 65) { // PUSHW n RETVAL
            EXPECT_EQ(image[p + 4], 6);
        } else if (first != 3) { // a condition, then SKIPIF and a four-byte exit
            std::size_t skipif = p;
            while (skipif < image.size() && image[skipif] != 55)
                ++skipif;
            ASSERT_LT(skipif + 5, image.size())
                << "screen " << s << ": no exit after its condition";
            EXPECT_EQ(skipif - p, 7u) << "screen " << s << ": condition of one field";
            EXPECT_EQ(image[skipif + 5], 3) << "screen " << s << ": the page follows the exit";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, BundledTemplate,
                         ::testing::ValuesIn(testing::bundledTemplateNames()));

TEST(CompilerOutput, NestedConditionsGovernTheirTextWithAHiddenFieldOfBoth) {
    const char* source = R"(title Nested
font body "Arial" 10
paragraph normal body
fields
  checkbox OUTR "Outer"
  checkbox INNR "Inner"
pages
  page ASKS
    ask OUTR INNR
body
  if OUTR
    normal: outer text
    if INNR
      normal: inner text
    normal: more outer text
)";
    // Governing links are set when a template loads.
    const CompileResult r = CompileTemplate(source, CompileOptions{});
    ASSERT_TRUE(r.ok()) << FormatCompileError("nested.lct", r);
    std::unique_ptr<Template> t = load(r.bytes);
    std::vector<const CcsiFragment*> fragments;
    for (CTleaf* n = t->info().body.FirstChild(); n; n = NextInTree(&t->info().body, n))
        if (auto* f = dynamic_cast<const CcsiFragment*>(n)) fragments.push_back(f);
    ASSERT_EQ(fragments.size(), 3u);
    const CcsiField* outer = t->FindFieldByToken(tokenFromText("OUTR"));
    EXPECT_EQ(fragments[0]->governingField, outer);
    EXPECT_EQ(fragments[2]->governingField, outer);
    const CcsiField* inner = fragments[1]->governingField;
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_NE(inner->token(), tokenFromText("INNR")) << "a hidden field of both conditions";
    EXPECT_EQ(inner->kind, 9);
    EXPECT_LT(inner->nodeIndex, outer->nodeIndex) << "claims its text before the outer field";
}

} // namespace
} // namespace lawcrate::authoring

namespace lawcrate::authoring {
namespace {

TEST(CompilerOutput, TheGuidesExampleCompiles) {
    const std::string guide = readFile(kSourceDir / "docs/authoring.md");
    const std::size_t start = guide.find("```lct\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = guide.find("```", start + 7);
    const std::string example = guide.substr(start + 7, end - start - 7);
    const CompileResult r = CompileTemplate(example, options());
    ASSERT_TRUE(r.ok()) << FormatCompileError("docs/authoring.md example", r);
    EXPECT_EQ(load(r.bytes)->info().title, "Bill of Sale");
}

} // namespace
} // namespace lawcrate::authoring
