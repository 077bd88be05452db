// The document's text kept current answer by answer: after any sequence of
// answer changes, instances added and deleted, the text and every position
// table are what a fresh full composition gives.

#include <gtest/gtest.h>

#include <random>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "authoring/template_compiler.h"
#include "document/composition.h"
#include "document/document_text.h"
#include "logic/logic_machine.h"
#include "platform/compound_file.h"
#include "richtext/rich_text_document.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

std::unique_ptr<Template> load(const std::vector<std::uint8_t>& bytes) {
    auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
    return LoadTemplate(file->root());
}

std::vector<const CcsiFragment*> fragmentsOf(const Template& t) {
    std::vector<const CcsiFragment*> out;
    for (CTleaf* n = t.info().body.FirstChild(); n; n = NextInTree(&t.info().body, n))
        if (auto* f = dynamic_cast<const CcsiFragment*>(n)) out.push_back(f);
    return out;
}

class IncrementalComposition : public ::testing::TestWithParam<std::string> {};

TEST_P(IncrementalComposition, AlwaysEqualsAFreshFullComposition) {
    const auto& bytes = testing::bundledTemplateBytes(GetParam());
    auto live = load(bytes);  // kept current answer by answer
    auto fresh = load(bytes); // composed anew after every change
    testing::NewDocumentAnswers document(*live);
    DocumentAnswers& answers = document.answers;
    LogicMachine machine(*live, answers);
    DocumentText text(*live, answers);
    text.ComposeFull();
    EXPECT_FALSE(text.control().modified()) << "a document composed anew is unchanged";

    std::vector<const CcsiField*> fields;
    for (CTleaf* n = live->info().fields.FirstChild(); n; n = NextInTree(&live->info().fields, n)) {
        auto* f = static_cast<const CcsiField*>(n);
        if (std::isupper(static_cast<unsigned char>(tokenText(f->token())[0]))) fields.push_back(f);
    }
    std::mt19937 random(20261213);
    static const char* const texts[] = {"Ann",
                                        "",
                                        "A {brace} and a \\ backslash",
                                        "two\r\nlines",
                                        "Caf\xE9 au lait",
                                        "a much longer answer than the width of its place"};
    for (int step = 0; step < 150; ++step) {
        const CcsiField& f = *fields[random() % fields.size()];
        const CcsiField* group = DocumentAnswers::FindRepeatGroup(f);
        const std::uint16_t count = group ? answers.CountAnswers(group->token()) : 1;
        const auto k =
            static_cast<std::uint16_t>(group ? random() % std::max<std::uint16_t>(count, 1) : 0);
        std::string did;
        if (f.kind == 14) {
            const std::uint16_t instances = answers.CountAnswers(f.token());
            if (random() % 3 == 0 && instances > 1) {
                const auto gone = static_cast<std::uint16_t>(random() % instances);
                answers.DeleteRepeatInstance(f, gone);
                did = "delete instance " + std::to_string(gone);
            } else if (instances < 4) {
                answers.SetAnswer(AnswerValue::word(1), f, instances, true);
                did = "add instance " + std::to_string(instances);
            }
        } else {
            AnswerValue v;
            switch (f.kind) {
            case 1:
                v = AnswerValue::date(2460000 + static_cast<std::int32_t>(random() % 4000));
                break;
            case 2:
            case 3:
                v = AnswerValue::number((random() % 2000000) / 100.0);
                break;
            case 9:
            case 10:
            case 13:
                v = AnswerValue::word(static_cast<std::uint16_t>(random() % 2));
                break;
            default:
                v = AnswerValue::text(texts[random() % std::size(texts)]);
            }
            if (f.kind == 10 && v.asWord() == 0) continue; // a choice is chosen, not unchosen
            ASSERT_TRUE(RunInitialRules(machine));
            answers.SetAnswer(v, f, k, true);
            // As a page commits it: every option of a choice is propagated.
            ASSERT_TRUE(Propagate(machine, f.nodeIndex));
            if (auto* option = dynamic_cast<const CcsiControlField*>(&f); option && f.kind == 10) {
                for (const CcsiControlField* o = option->nextChoice; o && o != option;
                     o = o->nextChoice) {
                    ASSERT_TRUE(Propagate(machine, o->nodeIndex));
                }
            }
            did = "set " + tokenText(f.token()) + " at " + std::to_string(k);
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + did);
        SizeRepeatInstances(*fresh, answers);
        const ComposedDocument full = ComposeDocument(*fresh, answers, {});
        ASSERT_EQ(text.control().text(), full.text);
        const auto a = fragmentsOf(*live), b = fragmentsOf(*fresh);
        ASSERT_EQ(a.size(), b.size());
        // The starts with the shifts they are owed, and now and then the
        // tables themselves once the shifts are written into them, so that
        // shifts owed over many steps are checked too.
        const bool sync = step % 7 == 6;
        if (sync) text.SyncPositionTables();
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i]->starts.size(), b[i]->starts.size()) << "fragment " << i;
            for (std::size_t k = 0; k < a[i]->starts.size(); ++k) {
                ASSERT_EQ(text.StartOf(*a[i], k), b[i]->starts[k])
                    << "fragment " << i << " instance " << k;
            }
            if (sync) {
                ASSERT_EQ(a[i]->starts, b[i]->starts) << "fragment " << i;
            }
            ASSERT_EQ(a[i]->lengths, b[i]->lengths) << "fragment " << i;
        }
    }
    text.SyncPositionTables();
    // And the formats, paragraph by paragraph and run by run.
    auto again = load(bytes);
    DocumentText full(*again, answers);
    full.ComposeFull();
    ASSERT_EQ(text.control().text(), full.control().text());
    for (const CcsiFragment* f : fragmentsOf(*again))
        for (std::size_t k = 0; k < f->starts.size(); ++k) {
            if (f->lengths[k] == 0) continue;
            ASSERT_EQ(text.control().paragraphFormatAt(f->starts[k]),
                      full.control().paragraphFormatAt(f->starts[k]))
                << "at " << f->starts[k];
            ASSERT_EQ(text.control().charFormatAt(f->starts[k]),
                      full.control().charFormatAt(f->starts[k]))
                << "at " << f->starts[k];
        }
}
// The formats too: a document kept current equals one composed anew.
TEST_P(IncrementalComposition, KeepsTheFormatsOfAFullComposition) {
    const auto& bytes = testing::bundledTemplateBytes(GetParam());
    auto live = load(bytes);
    testing::NewDocumentAnswers document(*live);
    DocumentAnswers& answers = document.answers;
    std::unique_ptr<RichTextDocument> expected;
    {
        DocumentText text(*live, answers);
        text.ComposeFull();
        for (CTleaf* n = live->info().fields.FirstChild(); n;
             n = NextInTree(&live->info().fields, n)) {
            auto* f = static_cast<const CcsiField*>(n);
            if (f->kind == 9)
                answers.SetAnswer(AnswerValue::word(1), *f, 0, true);
            else if (f->kind == 0 && !f->repeating)
                answers.SetAnswer(AnswerValue::text("Answer"), *f, 0, true);
        }
        auto fresh = load(bytes);
        DocumentText full(*fresh, answers);
        full.ComposeFull();
        ASSERT_EQ(text.control().text(), full.control().text());
        for (std::int64_t p = 0; p < full.control().length(); ++p) {
            ASSERT_EQ(text.control().paragraphFormatAt(p), full.control().paragraphFormatAt(p))
                << "at " << p << ": "
                << full.control().text(std::max<std::int64_t>(0, p - 60), p + 20);
            ASSERT_EQ(text.control().charFormatAt(p), full.control().charFormatAt(p)) << "at " << p;
        }
    }
}

// Templates of the earlier programs mark runs of text that vanish when
// their fields show nothing; the authoring language has no word for it, so
// the bold text here is marked by hand.
std::unique_ptr<Template> withBoldRunCollapsing(const std::vector<std::uint8_t>& bytes) {
    auto t = load(bytes);
    for (CTleaf* n = t->info().body.FirstChild(); n; n = NextInTree(&t->info().body, n))
        if (auto* f = dynamic_cast<CcsiFragment*>(n);
            f && f->GetStyle() && f->GetStyle()->font.weight > 400)
            f->GetStyle()->collapseWhenEmpty = 1;
    return t;
}

// Showing zeros as blank lines again re-renders the numbers, but a number in
// a run that collapses stays hidden with its run, as a full composition has it.
TEST(DocumentTextRefresh, ZerosInACollapsedRunStayHidden) {
    const auto r = authoring::CompileTemplate(R"(title Test
font body "Times New Roman" 12
paragraph normal body
fields
  text NAME "Name:" width 20
  number RENT "Rent:" decimals 2 width 10
pages
  page MAIN
    ask NAME RENT
body
  normal: Tenant {NAME}<b>, rent ${RENT}</b>.
)",
                                              {});
    ASSERT_TRUE(r.ok()) << r.message;
    auto live = withBoldRunCollapsing(r.bytes);
    testing::NewDocumentAnswers document(*live);
    DocumentAnswers& answers = document.answers;
    answers.SetAnswer(AnswerValue::text("Ann"), *live->FindFieldByToken(makeToken("NAME")), 0);
    DocumentText text(*live, answers);
    text.ComposeFull();
    ASSERT_EQ(text.control().text(), "Tenant Ann.\r\n") << "a number alone never shows its run";

    for (const bool underline : {true, false}) {
        CompositionSettings settings;
        settings.zeroAsUnderline = underline;
        text.RefreshForPreferences(settings);
        auto fresh = withBoldRunCollapsing(r.bytes);
        SizeRepeatInstances(*fresh, answers);
        EXPECT_EQ(text.control().text(), ComposeDocument(*fresh, answers, settings).text)
            << (underline ? "zeros as blank lines" : "zeros as 0.00");
    }
    // Switching to the preview is a change of the text, whatever it colours.
    text.control().setModified(false);
    text.RecolourForPreview(true);
    EXPECT_TRUE(text.control().modified());
}

INSTANTIATE_TEST_SUITE_P(Templates, IncrementalComposition,
                         ::testing::ValuesIn(testing::bundledTemplateNames()));

} // namespace
} // namespace lawcrate
