// The bundled templates' screens run through the logic machine as the
// interview runs them: which pages are asked, in which order, for which
// instance, and what the rules compute from the answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "authoring/template_compiler.h"
#include "dictionary/dictionary_source.h"
#include "platform/compound_file.h"
#include "support/scripted_interview.h"
#include "template/template_file.h"

namespace lawcrate::testing {
namespace {

// Template sources and the legal dictionary are read from paths under this directory.
const std::filesystem::path kSourceDir = LAWCRATE_SOURCE_DIR;

// Binary mode passes line endings to the compiler unchanged. A file that cannot be opened yields
// empty text.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Unlike a cached compile, each call compiles and loads a new template. It returns nullptr after a
// failed compile, so every caller asserts on the result before using it.
std::unique_ptr<Template> compiled(const std::string& name) {
    static const DictionarySource dictionary =
        parseDictionarySource(readFile(kSourceDir / "data/legal-dictionary/entries.txt"));
    authoring::CompileOptions options;
    options.dictionary = &dictionary;
    const auto result =
        authoring::CompileTemplate(readFile(kSourceDir / "templates" / (name + ".lct")), options);
    EXPECT_TRUE(result.ok()) << authoring::FormatCompileError(name, result);
    if (!result.ok()) return nullptr;
    auto file = CompoundFile::fromBytes(Bytes(result.bytes.begin(), result.bytes.end()));
    return LoadTemplate(file->root());
}

// Instance 0 is written as the bare page code and later instances as "CODE#n", matching the
// expected strings in the cases.
std::string codes(const std::vector<PageVisit>& pages) {
    std::string out;
    for (const auto& p : pages) {
        if (!out.empty()) out += " ";
        out += p.code;
        if (p.instance) out += "#" + std::to_string(p.instance);
    }
    return out;
}

// The answers the numbering rule gave the article numbers, in field order.
std::vector<std::string> articleNumbers(Template& t, ScriptedInterview& interview) {
    std::vector<std::string> numbers;
    for (std::uint32_t n = 0; n < t.fieldCount(); ++n) {
        const CcsiField* f = t.FindFieldByNumber(n);
        const std::string token = tokenText(f->token());
        const std::string a = token[0] == 'h' ? interview.answerText(token) : "";
        if (!a.empty() && a.find_first_not_of("IVXLC") == std::string::npos) numbers.push_back(a);
    }
    return numbers;
}

// The minor-child case depends on this fixed day: a birth date eighteen years before the following
// day still counts as a minor.
const FixedClock kToday(2026, 12, 13);

struct Case {
    const char* name;
    AnswerScript answers;
    const char* pages;
};

TEST(PromissoryNoteInterview, AsksThePagesTheAnswersCallFor) {
    const Case cases[] = {
        {"one payment, no co-signers",
         {{"LNAM", {"Ann Lender"}}, {"AMNT", {"5000"}}, {"LUMP", {"1"}}, {"HCOS", {"0"}}},
         "LEND BORW LOAN INTE PAYS DUEP LATF SECU COSQ FINL"},
        {"installments and two co-signers",
         {{"INST", {"1"}}, {"HCOS", {"1"}}, {"CNAM", {"Carl Cosigner", "Dora Cosigner"}}},
         "LEND BORW LOAN INTE PAYS INSP LATF SECU COSQ COSN COSN#1 FINL"},
    };
    // Each case compiles its own template and starts its own interview, so no answers are shared
    // between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = compiled("PMNOTE");
        ASSERT_TRUE(t);
        ScriptedInterview interview(*t, kToday);
        EXPECT_EQ(codes(interview.run(c.answers)), c.pages);
    }
}

TEST(PromissoryNoteInterview, WritesTheAmountInWords) {
    auto t = compiled("PMNOTE");
    ASSERT_TRUE(t);
    ScriptedInterview interview(*t, kToday);
    // The amount 1250.5 must appear with its fraction written as 50/100, spacing included.
    interview.run({{"AMNT", {"1250.5"}}});
    bool found = false;
    // Every field whose token starts with 'h' is searched for the wording, because the test does
    // not fix which field holds the amount in words.
    for (std::uint32_t n = 0; n < t->fieldCount(); ++n) {
        const std::string token = tokenText(t->FindFieldByNumber(n)->token());
        if (token[0] == 'h' &&
            interview.answerText(token).find("ONE THOUSAND TWO HUNDRED FIFTY AND  50/100") !=
                std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST(PowerOfAttorneyInterview, AsksTheDurabilityOnlyWhenEffectiveAtOnce) {
    const Case cases[] = {
        {"effective immediately",
         {{"IMMD", {"1"}}},
         "PRIN AGNT SUCC PWRA PWRB PWRC EFFE DURP ENDS"},
        {"effective on incapacity", {{"INCP", {"1"}}}, "PRIN AGNT SUCC PWRA PWRB PWRC EFFE ENDS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = compiled("GENPOA");
        ASSERT_TRUE(t);
        ScriptedInterview interview(*t, kToday);
        const std::string pages = codes(interview.run(c.answers));
        // Only the leading pages are compared, so pages after the listed ones are not checked. The
        // full trace is printed on a mismatch.
        EXPECT_EQ(pages.substr(0, std::string(c.pages).size()), c.pages) << pages;
    }
}

TEST(SingleWillInterview, AsksForAGuardianOnlyWhenSomeChildIsAMinor) {
    const Case cases[] = {
        {"no children", {{"KIDS", {"0"}}}, "TSTR EXEC ALTX CHQS GFTQ RESD"},
        {"three adult children",
         {{"KIDS", {"1"}},
          {"CNAM", {"Amy", "Ben", "Cal"}},
          {"CBRT", {"1990-01-02", "1992-03-04", "1995-05-06"}}},
         "TSTR EXEC ALTX CHQS CHPG CHPG#1 CHPG#2 GFTQ RESD"},
        {"the third child is a minor",
         {{"KIDS", {"1"}},
          {"CNAM", {"Amy", "Ben", "Cal"}},
          {"CBRT", {"1990-01-02", "1992-03-04", "2015-05-06"}}},
         "TSTR EXEC ALTX CHQS CHPG CHPG#1 CHPG#2 GRDN AGRD GFTQ RESD"},
        {"a child turning eighteen tomorrow is still a minor",
         {{"KIDS", {"1"}}, {"CNAM", {"Amy"}}, {"CBRT", {"2008-12-14"}}},
         "TSTR EXEC ALTX CHQS CHPG GRDN AGRD GFTQ RESD"},
        {"two specific gifts",
         {{"GIFT", {"1"}}, {"GDSC", {"my piano", "my books"}}, {"GBEN", {"Amy", "Ben"}}},
         "TSTR EXEC ALTX CHQS GFTQ GFTP GFTP#1 RESD"},
    };
    // Each case has its own template and interview. The guardian pages GRDN and AGRD are expected
    // only when some birth date makes a child under eighteen on kToday.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = compiled("SINGEL");
        ASSERT_TRUE(t);
        ScriptedInterview interview(*t, kToday);
        const std::string pages = codes(interview.run(c.answers));
        EXPECT_EQ(pages.substr(0, std::string(c.pages).size()), c.pages) << pages;
    }
}

TEST(SingleWillInterview, NumbersTheArticlesThatAppear) {
    auto t = compiled("SINGEL");
    ASSERT_TRUE(t);
    ScriptedInterview without(*t, kToday);
    without.run({{"KIDS", {"0"}}});
    const auto plain = articleNumbers(*t, without);

    // The second run gets its own template object, so nothing from the first run's interview
    // reaches it.
    auto t2 = compiled("SINGEL");
    ScriptedInterview with(*t2, kToday);
    with.run({{"KIDS", {"1"}}, {"CNAM", {"Amy"}}, {"CBRT", {"2015-05-06"}}});
    const auto guardian = articleNumbers(*t2, with);

    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.front(), "I");
    // The guardian answer adds an article, so more fields receive a numeral.
    EXPECT_GT(guardian.size(), plain.size())
        << "the guardian article is numbered only when it appears";
    static const char* const roman[] = {"I",  "II", "III", "IV",  "V",    "VI",  "VII", "VIII",
                                        "IX", "X",  "XI",  "XII", "XIII", "XIV", "XV",  "XVI"};
    for (std::size_t i = 0; i < guardian.size() && i < 16; ++i)
        EXPECT_NE(std::find(guardian.begin(), guardian.end(), roman[i]), guardian.end())
            << roman[i];
}

TEST(ResidentialLeaseInterview, AsksForEachTenantInTurn) {
    const Case cases[] = {
        {"one tenant",
         {{"TNAM", {"Tina Tenant"}}},
         "LORD TENT PROP PANT TERM RNTP LTFE SDEP PETQ SMKQ UTLQ ADDT"},
        {"three tenants",
         {{"TNAM", {"Tina", "Tom", "Tess"}}},
         "LORD TENT TENT#1 TENT#2 PROP PANT TERM RNTP LTFE SDEP PETQ SMKQ UTLQ ADDT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = compiled("RLEASE");
        ASSERT_TRUE(t);
        ScriptedInterview interview(*t, kToday);
        EXPECT_EQ(codes(interview.run(c.answers)), c.pages);
        // The i-th scripted name must be stored as instance i of TNAM, the first tenant being
        // instance 0.
        for (std::size_t i = 0; i < c.answers.at("TNAM").size(); ++i)
            EXPECT_EQ(interview.answerText("TNAM", static_cast<std::uint16_t>(i)),
                      c.answers.at("TNAM")[i]);
    }
}

} // namespace
} // namespace lawcrate::testing
