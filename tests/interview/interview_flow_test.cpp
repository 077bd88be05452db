// The interview flow over the bundled templates: the pages asked for sets of
// answers, Back and Next, changes that discard later pages, repeat series
// with added and deleted instances, the review prompt, jumps and bookmarks,
// and an interview saved at every page and continued in a fresh flow.

#include <gtest/gtest.h>

#include "answers/field_defaults.h"
#include "app/scripted_interview_view.h"
#include "interview/interview_flow.h"
#include "interview/interview_persistence.h"
#include "interview/screen_reading.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/recording_notifier.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// A fixed clock, so answers computed from the current date come out the same on every run.
const FixedClock kToday(2026, 12, 13);

// A document made from a template, its interview and a scripted window.
struct Interview {
    // A new document, or (with saved) one whose answers and interview were saved.
    explicit Interview(const std::string& name, const Bytes* saved = nullptr) {
        const auto& bytes = testing::bundledTemplateBytes(name);
        // The bundled bytes are copied into a compound file opened from memory, and the template
        // is loaded from its root.
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        t = LoadTemplate(file->root());
        // Saved bytes replace the empty in-memory storage before the store opens it, so the store
        // opens the saved document's storage.
        if (saved) storage = CompoundFile::fromBytes(*saved);
        EXPECT_EQ(store.OpenStore(storage->root()), kStoreOk);
        answers.setClock(kToday);
        // Only a new document has its starting answers stored; a resumed document keeps the
        // answers that were saved.
        if (!saved) StoreNewDocumentAnswers(*t, answers, kToday);
        // The machine, view and flow are created only after the template and answers are ready,
        // because each is built from them.
        machine = std::make_unique<LogicMachine>(*t, answers);
        view = std::make_unique<ScriptedInterviewView>(*t, answers, notifier);
        flow = std::make_unique<InterviewFlow>(*t, answers, *machine, view->model(), kToday);
    }

    // The document's bytes with its answers and interview state, as a save writes them.
    Bytes save() {
        // The store is flushed first; then the rule base's interview state and the flow's saved
        // state are written into the same storage, and only after that are its bytes taken.
        EXPECT_EQ(store.Flush(), kStoreOk);
        SaveInterviewState(t->info().ruleBase, storage->root());
        SavePersistentInterview(flow->SaveState(), storage->root());
        return storage->toBytes();
    }

    // Continues the saved interview of this document.
    void resume(const TypedAnswers& script) {
        // The script is set before resuming so the resumed pages are answered as in the first run,
        // and the rule base's state is loaded before the saved interview is read.
        view->setAnswers(script);
        LoadInterviewState(t->info().ruleBase, storage->root());
        const PersistentInterview saved = LoadPersistentInterview(storage->root(), *t);
        ASSERT_TRUE(flow->StartInterview(InterviewFlow::ResumeVisible, &saved));
    }

    void nextUntilEnd() {
        // The guard of 500 presses stops a flow that never reaches an end.
        for (int guard = 0; !ended() && guard < 500; ++guard)
            flow->NextPage();
    }

    bool ended() const {
        // The interview counts as ended at the closing panel, at the review prompt, or when the
        // flow has failed.
        return view->showsClosingPanel() || view->showsReviewPrompt() || flow->failed();
    }

    // From the first page to the end, pressing Next on every page.
    std::string run(const TypedAnswers& script) {
        view->setAnswers(script);
        EXPECT_TRUE(flow->StartInterview(InterviewFlow::NewInterview));
        for (int guard = 0; !ended() && guard < 500; ++guard)
            flow->NextPage();
        return trace();
    }

    // Lists the codes of the shown pages from index from onward, separated by blanks, adding "#n"
    // for a nonzero instance; for example "COSN COSN#1" is instance 0 followed by instance 1.
    std::string trace(std::size_t from = 0) const {
        std::string out;
        const auto& pages = view->shownPages();
        for (std::size_t i = from; i < pages.size(); ++i) {
            if (!out.empty()) out += " ";
            out += pages[i].code;
            if (pages[i].instance) out += "#" + std::to_string(pages[i].instance);
        }
        return out;
    }

    std::string answerText(const std::string& token, std::uint16_t instance = 0) {
        const CcsiField* f = t->FindFieldByToken(tokenFromText(token));
        // An unknown token and a missing answer both give an empty string.
        auto a = f ? answers.GetAnswer(f->token(), instance) : std::nullopt;
        if (!a) return "";
        // A text answer is returned as it is, a word answer as decimal digits, and any other type
        // as "?".
        if (a->type() == static_cast<std::uint16_t>(ValueType::Text)) return a->asText();
        if (a->type() == static_cast<std::uint16_t>(ValueType::Word))
            return std::to_string(a->asWord());
        return "?";
    }

    std::unique_ptr<Template> t;
    // Starts as an empty in-memory file; the constructor replaces it when it is given saved bytes.
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    // store is declared before answers, which is built from it, so the store already exists when
    // answers is constructed.
    AnswerStore store;
    DocumentAnswers answers{store};
    std::unique_ptr<LogicMachine> machine;
    testing::RecordingNotifier notifier;
    std::unique_ptr<ScriptedInterviewView> view;
    std::unique_ptr<InterviewFlow> flow;
};

TEST(InterviewFlow, PromissoryNotePagesFollowTheAnswers) {
    struct Case {
        const char* name;
        TypedAnswers answers;
        const char* pages;
    } cases[] = {
        {"one payment, no co-signers",
         {{"LNAM", {"Ann Lender"}}, {"LUMP", {"1"}}},
         "LEND BORW LOAN INTE PAYS DUEP LATF SECU COSQ FINL"},
        {"installments and two co-signers",
         {{"INST", {"1"}}, {"HCOS", {"1"}}, {"CNAM", {"Carl Cosigner", "Dora Cosigner"}}},
         "LEND BORW LOAN INTE PAYS INSP LATF SECU COSQ COSN COSN#1 COSN#2 FINL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interview i("PMNOTE");
        EXPECT_EQ(i.run(c.answers), c.pages);
        // If the flow failed, the last notifier message is printed to explain why.
        EXPECT_FALSE(i.flow->failed())
            << (i.notifier.messages.empty() ? "" : i.notifier.messages.back());
    }
}

TEST(InterviewFlow, PowerOfAttorneyAsksTheDurabilityOnlyWhenEffectiveAtOnce) {
    struct Case {
        const char* name;
        TypedAnswers answers;
        const char* pages;
    } cases[] = {
        {"effective immediately",
         {{"IMMD", {"1"}}},
         "PRIN AGNT SUCC PWRA PWRB PWRC EFFE DURP ENDS"},
        {"effective on incapacity", {{"INCP", {"1"}}}, "PRIN AGNT SUCC PWRA PWRB PWRC EFFE ENDS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interview i("GENPOA");
        const std::string pages = i.run(c.answers);
        // Only the start of the trace is compared, as many characters as the expected text has.
        EXPECT_EQ(pages.substr(0, std::string(c.pages).size()), c.pages) << pages;
    }
}

TEST(InterviewFlow, ResidentialLeaseAsksForEachTenantInTurn) {
    Interview i("RLEASE");
    const std::string pages = i.run({{"TNAM", {"Tina", "Tom", "Tess"}}});
    // The first 30 characters cover LORD, TENT and three more TENT instances.
    EXPECT_EQ(pages.substr(0, 30), "LORD TENT TENT#1 TENT#2 TENT#3") << pages;
    // The three names leave exactly three instances of TNTS.
    EXPECT_EQ(i.answers.CountAnswers(tokenFromText("TNTS")), 3);
    EXPECT_EQ(i.answerText("TNAM", 2), "Tess");
}

// The texts the numbering rule gave the article numbers.
std::vector<std::string> articleNumbers(Interview& i) {
    // Checks every field whose token starts with 'h' and keeps the answers made only of the
    // letters I, V, X, L and C, then sorts them.
    std::vector<std::string> numbers;
    for (std::uint32_t n = 0; n < i.t->fieldCount(); ++n) {
        const std::string token = tokenText(i.t->FindFieldByNumber(n)->token());
        const std::string a = token[0] == 'h' ? i.answerText(token) : "";
        if (!a.empty() && a.find_first_not_of("IVXLC") == std::string::npos) numbers.push_back(a);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

TEST(InterviewFlow, ArticlesLeftOutAreNotNumbered) {
    Interview without("SINGEL");
    without.run({{"KIDS", {"0"}}});
    Interview with("SINGEL");
    with.run({{"KIDS", {"1"}}, {"CNAM", {"Amy"}}, {"CBRT", {"5/6/2015"}}});
    const auto plain = articleNumbers(without);
    const auto guardian = articleNumbers(with);
    ASSERT_FALSE(plain.empty());
    // The run with a minor child has exactly one more numbered article than the run without.
    EXPECT_EQ(guardian.size(), plain.size() + 1) << "the guardian article";
    static const char* const roman[] = {"I",    "II",   "III", "IV",  "V",    "VI",
                                        "VII",  "VIII", "IX",  "X",   "XI",   "XII",
                                        "XIII", "XIV",  "XV",  "XVI", "XVII", "XVIII"};
    // The numbering has no gaps: each of the first numerals, up to the count found or 18, must
    // appear.
    for (std::size_t k = 0; k < guardian.size() && k < 18; ++k)
        EXPECT_NE(std::find(guardian.begin(), guardian.end(), roman[k]), guardian.end())
            << roman[k];
}

TEST(InterviewFlow, TheAmountIsWrittenInWords) {
    Interview i("PMNOTE");
    i.run({{"AMNT", {"1,250.50"}}});
    bool found = false;
    // Some field must hold the amount in words exactly as shown, including the two blanks before
    // the cents.
    for (std::uint32_t n = 0; n < i.t->fieldCount(); ++n)
        found = found || i.answerText(tokenText(i.t->FindFieldByNumber(n)->token())) ==
                             "ONE THOUSAND TWO HUNDRED FIFTY AND  50/100";
    EXPECT_TRUE(found);
}

TEST(InterviewFlow, TheWorksheetReadsEveryPageWithoutRunningIt) {
    Interview i("PMNOTE");
    std::string codes, cosigner;
    const std::uint16_t screens = i.flow->ScreenCount();
    for (std::uint16_t s = 0; s < screens; ++s) {
        StaticScreen page;
        // Screens that cannot be read as pages are skipped. The rest are read without being run,
        // so DUEP and INSP both appear although no single run of the interview asks both.
        if (!ReadScreenStatically(*i.t, s, page)) continue;
        codes += (codes.empty() ? "" : " ") + page.templateName;
        if (page.templateName == "COSN")
            for (std::uint16_t n : page.fields)
                cosigner += tokenText(i.t->FindFieldByNumber(n)->token()) + " ";
    }
    EXPECT_EQ(codes, "LEND BORW LOAN INTE PAYS DUEP INSP LATF SECU COSQ COSN FINL");
    EXPECT_EQ(cosigner, "CNAM CADR CCTY CSTA CZIP ");
    // An empty pageText shows that the machine ran no screen program.
    EXPECT_EQ(i.machine->pageText, "") << "nothing ran";
}

TEST(InterviewFlow, LeavingAReviewedPageForThePreviewKeepsItsAnswers) {
    Interview i("PMNOTE");
    // The review prompt will be answered Yes, which reopens the first incomplete page.
    i.view->setReviewAnswer(true);
    i.run({{"LNAM", {"Ann"}}});
    ASSERT_TRUE(i.view->showsReviewPrompt());
    i.flow->NextPage(); // "Yes": the first incomplete page again
    ASSERT_EQ(i.flow->flowState(), InterviewFlow::Reviewing);
    ASSERT_EQ(i.view->shownPages().back().code, "LEND");
    ASSERT_TRUE(i.view->type("LADR", "1 Main Street"));
    // Leaving for the preview must store what was typed on the page under review.
    i.flow->LeaveForPreview();
    EXPECT_EQ(i.answerText("LADR"), "1 Main Street");
}

// Three children, at least one of them a minor by the fixed clock, which brings in the guardian
// pages.
const TypedAnswers kThreeChildren = {
    {"TNAM", {"Tess Testator"}},
    {"KIDS", {"1"}},
    {"CNAM", {"Amy", "Ben", "Cal"}},
    {"CBRT", {"1/2/1990", "3/4/2015", "5/6/1995"}},
};

TEST(InterviewFlow, SingleWillAsksForAGuardianWhenAChildIsAMinor) {
    Interview i("SINGEL");
    const std::string pages = i.run(kThreeChildren);
    // CHPG#3 is the page that ended the series; the 57 characters reach into the guardian pages
    // that follow it.
    EXPECT_EQ(pages.substr(0, 57), "TSTR EXEC ALTX CHQS CHPG CHPG#1 CHPG#2 CHPG#3 GRDN AGRD G")
        << pages;
    // The empty fourth instance that ended the series is gone.
    EXPECT_EQ(i.answers.CountAnswers(tokenFromText("CHLD")), 3);
    EXPECT_EQ(i.answerText("CNAM", 2), "Cal");
    EXPECT_EQ(i.answerText("ANYM"), "1");
}

TEST(InterviewFlow, BackThenNextReplaysThePagesWithoutRunningScreens) {
    Interview i("PMNOTE");
    i.view->setAnswers({{"LNAM", {"Ann"}}});
    ASSERT_TRUE(i.flow->StartInterview(InterviewFlow::NewInterview));
    // Four presses after the first page give five shown pages.
    for (int n = 0; n < 4; ++n)
        i.flow->NextPage(); // LEND BORW LOAN INTE PAYS
    i.flow->BackPage();
    i.flow->BackPage();
    // The run count is read after going back, so only the two replayed Nexts are measured.
    const std::uint64_t runs = i.flow->screenProgramRuns();
    i.flow->NextPage();
    i.flow->NextPage();
    EXPECT_EQ(i.trace(), "LEND BORW LOAN INTE PAYS INTE LOAN INTE PAYS");
    EXPECT_EQ(i.flow->screenProgramRuns(), runs)
        << "listed pages come back without running programs";
    // Replaying pages added nothing to the list of pages, which still holds five.
    EXPECT_EQ(i.flow->pages().size(), 5u);
}

TEST(InterviewFlow, AChangeOnAnEarlierPageDiscardsTheLaterPages) {
    Interview i("PMNOTE");
    ASSERT_TRUE(i.flow->StartInterview(InterviewFlow::NewInterview));
    for (int n = 0; n < 6; ++n)
        i.flow->NextPage(); // ... PAYS DUEP LATF
    ASSERT_EQ(i.trace(), "LEND BORW LOAN INTE PAYS DUEP LATF");
    i.flow->BackPage();
    i.flow->BackPage(); // PAYS
    // Choosing installments on PAYS changes an answer that the later pages DUEP and LATF depended
    // on.
    ASSERT_TRUE(i.view->type("INST", "1"));
    i.flow->NextPage();
    // From the sixth shown page on: DUEP and LATF, Back to DUEP and then PAYS, and Next now leads
    // to INSP.
    EXPECT_EQ(i.trace(5), "DUEP LATF DUEP PAYS INSP") << "installments instead of a due date";
    // DUEP and LATF are dropped from the list, leaving five earlier pages plus INSP.
    EXPECT_EQ(i.flow->pages().size(), 6u);
    EXPECT_EQ(i.flow->pages().back()->templateName, "INSP");
}

TEST(InterviewFlow, AChangeOnTheFirstPageRestartsWithTheAnswersKept) {
    Interview i("PMNOTE");
    ASSERT_TRUE(i.flow->StartInterview(InterviewFlow::NewInterview));
    for (int n = 0; n < 3; ++n)
        i.flow->NextPage();
    i.flow->BackPage();
    i.flow->BackPage();
    i.flow->BackPage(); // LEND
    ASSERT_TRUE(i.view->type("LNAM", "Lena Lender"));
    i.flow->NextPage();
    // After three Backs the flow is on LEND; the change there restarts the interview, so Next
    // shows BORW, and only LEND and BORW remain listed.
    EXPECT_EQ(i.trace(), "LEND BORW LOAN INTE LOAN BORW LEND BORW");
    EXPECT_EQ(i.flow->pages().size(), 2u);
    EXPECT_EQ(i.answerText("LNAM"), "Lena Lender");
}

TEST(InterviewFlow, DeletingTheSecondChildMovesTheThirdDown) {
    Interview i("SINGEL");
    i.run(kThreeChildren);
    const CcsiField* name = i.t->FindFieldByToken(tokenFromText("CNAM"));
    // Jumping to CNAM instance 1 shows the page that asks it, which is CHPG for the second child.
    i.flow->JumpToField(*name, 1);
    ASSERT_EQ(i.view->shownPages().back().code, "CHPG");
    ASSERT_EQ(i.view->shownPages().back().instance, 1);
    i.flow->PressDeleteInstance();
    // Deleting instance 1 leaves two children, and Cal moves from instance 2 down to instance 1.
    EXPECT_EQ(i.answers.CountAnswers(tokenFromText("CHLD")), 2);
    EXPECT_EQ(i.answerText("CNAM", 0), "Amy");
    EXPECT_EQ(i.answerText("CNAM", 1), "Cal");
    // The pages of the series now ask instances 0 and 1.
    std::vector<std::uint16_t> instances;
    for (const auto& p : i.flow->pages())
        if (p->templateName == "CHPG") instances.push_back(p->instance);
    EXPECT_EQ(instances, (std::vector<std::uint16_t>{0, 1}));
}

TEST(InterviewFlow, JumpsAndBookmarksShowTheirPages) {
    Interview i("PMNOTE");
    i.run({{"LNAM", {"Ann"}}, {"HCOS", {"1"}}, {"CNAM", {"Carl", "Dora"}}});
    i.flow->JumpToField(*i.t->FindFieldByToken(tokenFromText("BNAM")), 0);
    EXPECT_EQ(i.view->shownPages().back().code, "BORW");
    EXPECT_TRUE(i.flow->AddBookmark());
    // A second bookmark on the same page and instance is refused.
    EXPECT_FALSE(i.flow->AddBookmark()) << "a page and instance is marked once";
    i.flow->JumpToField(*i.t->FindFieldByToken(tokenFromText("CNAM")), 1);
    EXPECT_EQ(i.view->shownPages().back().code, "COSN");
    EXPECT_EQ(i.view->shownPages().back().instance, 1);
    EXPECT_TRUE(i.flow->AddBookmark());
    ASSERT_EQ(i.flow->bookmarks().size(), 2u);
    // A bookmark key is the page code followed by the instance as two digits.
    EXPECT_EQ(i.flow->bookmarks().at(0).key, "BORW00");
    EXPECT_EQ(i.flow->bookmarks().at(1).key, "COSN01");
    ASSERT_TRUE(i.flow->GoToBookmark(0));
    EXPECT_EQ(i.view->shownPages().back().code, "BORW");
    // Index 5 is past the two bookmarks, so nothing is shown.
    EXPECT_FALSE(i.flow->GoToBookmark(5));
    // A field that was never asked for an instance has no page to jump to.
    const std::size_t shown = i.view->shownPages().size();
    i.flow->JumpToField(*i.t->FindFieldByToken(tokenFromText("CNAM")), 7);
    EXPECT_EQ(i.view->shownPages().size(), shown);
}

TEST(InterviewFlow, TheReviewPromptOffersTheIncompletePages) {
    // Each answer to the prompt is tried on a fresh interview.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Interview i("PMNOTE");
        i.view->setReviewAnswer(yes);
        i.run({{"LNAM", {"Ann"}}}); // most answers missing
        ASSERT_TRUE(i.view->showsReviewPrompt());
        // The review prompt is a page of its own, VEFY, and the interview does not count as
        // finished there.
        EXPECT_EQ(i.flow->PageCode(), "VEFY");
        EXPECT_FALSE(i.flow->IsInterviewFinished());
        const std::size_t before = i.view->shownPages().size();
        i.flow->NextPage();
        if (!yes) {
            // Answering No asks for the preview and shows no further page.
            EXPECT_TRUE(i.view->previewRequested());
            EXPECT_EQ(i.view->shownPages().size(), before);
        } else {
            EXPECT_GT(i.view->shownPages().size(), before) << "an incomplete page is shown again";
            EXPECT_EQ(i.flow->flowState(), InterviewFlow::Reviewing);
            // One Next leaves the reviewed page for the next incomplete one.
            const std::string reviewed = i.view->shownPages().back().code;
            i.flow->NextPage();
            ASSERT_GT(i.view->shownPages().size(), before + 1) << "the first Next was lost";
            EXPECT_NE(i.view->shownPages().back().code, reviewed);
        }
    }
}

TEST(InterviewFlow, ASavedInterviewContinuesWithTheSamePages) {
    const TypedAnswers script = kThreeChildren;
    Interview whole("SINGEL");
    const std::string uninterrupted = whole.run(script);
    const std::size_t total = whole.view->shownPages().size();
    // The interview is saved after each number of shown pages, from 1 up to one short of the whole
    // run.
    for (std::size_t stop = 1; stop < total; ++stop) {
        SCOPED_TRACE("saved at page " + std::to_string(stop));
        Interview first("SINGEL");
        first.view->setAnswers(script);
        ASSERT_TRUE(first.flow->StartInterview(InterviewFlow::NewInterview));
        while (first.view->shownPages().size() < stop && !first.ended())
            first.flow->NextPage();
        const Bytes saved = first.save();
        // A fresh Interview is opened on the saved bytes.
        Interview second("SINGEL", &saved);
        second.resume(script);
        second.nextUntilEnd();
        // The resumed view shows again the page that was on screen when the save was made, so
        // trace(1) skips that page before the two traces are joined.
        EXPECT_EQ(first.trace() + " " + second.trace(1), uninterrupted) << second.trace();
    }
}

} // namespace
} // namespace lawcrate
