/*
 * Checks that a whole template survives writing and loading, and that a file that cannot be read
 * stops the load with a clear outcome. Templates are built with the shared fixture, written into
 * an in-memory compound file and loaded again. One test writes to disk so an outside reader can
 * list the streams. Damage is applied one stream at a time, and each failure is read back as the
 * stream it names plus an optional archive cause.
 */
#include <cstdio>
#include <fstream>

#include "support/olefile.h"
#include "support/recording_notifier.h"
#include "template/template_fixture.h"

namespace lawcrate::testing {
namespace {

// Writes, loads and writes again, then compares every stream, so any class that loses or changes a
// value shows up as a byte difference.
TEST(TemplateFile, EveryClassRoundTripsByteForByte) {
    auto info = buildEveryClassTemplate();
    auto first = writeTemplate(*info);
    auto loaded = LoadTemplate(first->root());
    auto second = writeTemplate(loaded->info());
    for (const std::string& name : templateStreamNames()) {
        SCOPED_TRACE(name);
        const CompoundStream* a = first->root().openStream(name);
        const CompoundStream* b = second->root().openStream(name);
        ASSERT_TRUE(a && b);
        // Rules out a pass where both streams are empty and so trivially equal.
        EXPECT_FALSE(a->data().empty());
        EXPECT_EQ(a->data(), b->data());
    }
}

TEST(TemplateFile, LoadedTemplateCarriesItsParts) {
    auto info = buildEveryClassTemplate();
    auto t = reload(*info);
    const CcsiDocInfo& d = t->info();
    EXPECT_EQ(d.title, "Promissory Note");
    EXPECT_EQ(d.helpFile, "NOTE.HLP");
    EXPECT_EQ(d.templateDate, 0x01D9'0000'1234'5678ull);
    EXPECT_EQ(d.leftMargin.twips(), 1440);
    EXPECT_EQ(d.topMargin.twips(), 1440);
    EXPECT_EQ(d.charStylePool.childCount(), 2);
    EXPECT_EQ(d.paraStylePool.childCount(), 2);
    EXPECT_EQ(d.stringPool.childCount(), 2);
    EXPECT_EQ(d.body.childCount(), 2);
    EXPECT_EQ(static_cast<CcsiSection*>(d.body.LastChild())->repeatable, 1u);
    EXPECT_EQ(d.ruleBase.nodeCount(), 3);
    // Screens are numbered after rules, so a current screen equal to the rule count is the first
    // screen.
    EXPECT_EQ(d.ruleBase.currentScreen, d.ruleBase.ruleCount());
    EXPECT_EQ(d.externalMethods.childCount(), 2);
    ASSERT_TRUE(d.pickLists.FindPickList(7));
    EXPECT_EQ(d.pickLists.FindPickList(7)->entries.size(), 3u);
    EXPECT_EQ(d.pickLists.FindPickList(8), nullptr);
    const CIVQTemplate* q = d.questionTemplates.FindQuestionTemplate("Borrower");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->questionCode.text(), "BORR");
    EXPECT_EQ(q->hints.size(), 3u);
    EXPECT_EQ(q->guideQnAId, 0xFFFEu);
    // Question templates are found by exact key, so a key differing only in case finds nothing.
    EXPECT_EQ(d.questionTemplates.FindQuestionTemplate("borrower"), nullptr);

    // Field numbers follow preorder; tokens find the same fields.
    CcsiField* amount = t->FindFieldByToken(makeToken("AMNT"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(t->FindFieldByNumber(1), amount);
    // Field numbers run from 0 to the count minus one, so the count itself names no field.
    EXPECT_EQ(t->FindFieldByNumber(static_cast<std::uint32_t>(t->fieldCount())), nullptr);
    CcsiField* period = t->FindFieldByToken(makeToken("PERI"));
    EXPECT_EQ(t->FindFieldByNumber(5), period);
    EXPECT_EQ(t->FindFieldByNumber(6), t->FindFieldByToken(makeToken("PMON")));
    EXPECT_EQ(t->FindFieldByToken(makeToken("CNAM"))->EnclosingRepeatGroup(),
              t->FindFieldByToken(makeToken("COSG")));
}

TEST(TemplateFile, WrittenFileIsReadByAnIndependentReader) {
    // Needs a system python with the olefile module; without it the test is skipped, not failed.
    if (!testing::OlefileAvailable()) GTEST_SKIP() << "python3-olefile is not installed";
    std::string path = ::testing::TempDir() + "every_class.CSI";
    auto info = buildEveryClassTemplate();
    auto file = CompoundFile::create(path);
    StoreTemplate(*info, file->root());
    file->commit();
    // Resetting closes the file after the commit, so the external process reads it complete.
    file.reset();

    // The script prints every entry path sorted and joined with |, so the comparison below checks
    // the exact set of seven streams.
    std::string command = "/usr/bin/python3 -c \"import olefile,sys; "
                          "f=olefile.OleFileIO(sys.argv[1]); "
                          "print('|'.join(sorted('/'.join(e) for e in f.listdir())))\" " +
                          path;
    int status = -1;
    const std::string output = testing::RunAndCapture(command, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output,
              "DocInfo Stream|ExtMethodsStream|FMathStream|Fields Stream|IvqTemplates Stream|"
              "PickLists Stream|Screens Stream\n");
    std::remove(path.c_str());
}

TEST(TemplateFile, UnreadableFileIsReportedToTheUser) {
    std::string path = ::testing::TempDir() + "not_a_template.CSI";
    std::ofstream(path) << "just some text, not a compound file";
    for (const std::string& p : {path, ::testing::TempDir() + "missing.CSI"}) {
        RecordingNotifier notifier;
        // A file that is not a compound file and a file that does not exist both make this
        // overload return null rather than throw. Each sends exactly one message.
        EXPECT_EQ(LoadTemplate(p, notifier), nullptr);
        EXPECT_EQ(notifier.messages, std::vector<std::string>{"Could not read CSI file."});
    }
    std::remove(path.c_str());
}

// A missing stream still names the stream but carries no cause. A bad format word or a short logic
// image carries the matching archive cause.
TEST(TemplateFile, StreamsThatAreMissingOrDamagedStopTheLoad) {
    struct Case {
        const char* name;
        std::function<void(CompoundStorage&)> damage;
        std::string stream;
        std::optional<ArchiveCause> cause;
    } cases[] = {
        {"no pick lists", [](CompoundStorage& r) { r.remove("PickLists Stream"); },
         "PickLists Stream", std::nullopt},
        {"format version 3",
         [](CompoundStorage& r) { putWord(r.openStream("DocInfo Stream")->data(), 0, 3); },
         "DocInfo Stream", ArchiveCause::BadSchema},
        {"format version 5",
         [](CompoundStorage& r) { putWord(r.openStream("DocInfo Stream")->data(), 0, 5); },
         "DocInfo Stream", ArchiveCause::BadSchema},
        {"a logic image one byte short",
         [](CompoundStorage& r) { r.openStream("FMathStream")->data().pop_back(); }, "FMathStream",
         ArchiveCause::EndOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = buildEveryClassTemplate();
        auto file = writeTemplate(*info);
        c.damage(file->root());
        LoadFailure f = loadFailure(file->root());
        EXPECT_EQ(f.stream, c.stream);
        EXPECT_EQ(f.cause, c.cause);
    }
}

// Every stream cut at every length fails cleanly, naming that stream.
TEST(TemplateFile, TruncatedStreamsFailCleanly) {
    auto info = buildEveryClassTemplate();
    auto file = writeTemplate(*info);
    for (const std::string& name : templateStreamNames()) {
        const Bytes whole = file->root().openStream(name)->data();
        // Cuts at every length from 0 up to one byte short, so the empty stream is tried too.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            file->root().openStream(name)->replace(Bytes(whole.begin(), whole.begin() + length));
            LoadFailure f = loadFailure(file->root());
            ASSERT_EQ(f.stream, name) << "cut at " << length;
            ASSERT_TRUE(f.cause.has_value());
        }
        // Restores the stream before the next one, so each later stream is cut inside an otherwise
        // sound file.
        file->root().openStream(name)->replace(whole);
    }
    // Once every stream is restored the file must load again.
    EXPECT_EQ(loadFailure(file->root()).stream, "");
}

TEST(TemplateFile, EmptyTemplate) {
    TemplateBuilder b;
    // A builder with nothing added still writes every stream and loads.
    auto t = reload(b.info());
    EXPECT_EQ(t->fieldCount(), 0u);
    EXPECT_EQ(t->FindFieldByNumber(0), nullptr);
    EXPECT_EQ(t->info().ruleBase.image().size(), 0u);
    EXPECT_EQ(t->info().externalMethods.childCount(), 0);
}

TEST(TemplateFile, FieldNumbersFollowPreorder) {
    // A(B, C), D
    TemplateBuilder b;
    // A has children, so preorder numbers it before them and D comes last: A 0, B 1, C 2, D 3.
    CcsiControlField* a = b.addControlField(nullptr, "AAAA", FieldKind::ChoiceGroup);
    b.addEntryField(a, "BBBB", FieldKind::Text);
    b.addEntryField(a, "CCCC", FieldKind::Text);
    b.addEntryField(nullptr, "DDDD", FieldKind::Text);
    auto t = reload(b.info());
    const char* order[] = {"AAAA", "BBBB", "CCCC", "DDDD"};
    for (std::uint32_t n = 0; n < 4; ++n)
        EXPECT_EQ(tokenText(t->FindFieldByNumber(n)->token()), order[n]);
}

} // namespace
} // namespace lawcrate::testing
