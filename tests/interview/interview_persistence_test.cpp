/*
 * Tests saving and loading of an interview's progress in two forms. The first is a compact stream
 * holding the rule base's current screen, node states and screen history. The second is a longer
 * stream holding the persistent interview with its pages, instance maps, decision flags and
 * bookmarks; the bookmark list is also tested on its own. Each fixture builds a small template
 * whose logic image has two rules and three screens, plus an empty in-memory compound file to hold
 * streams. Tests pin the exact byte layouts, check that saved values read back equal, and feed
 * damaged or truncated bytes to confirm loading throws a Corrupted error, with Missing kept apart
 * for absent streams.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "interview/interview_bookmarks.h"
#include "interview/interview_persistence.h"
#include "store/archive.h"
#include "support/logic_image_builder.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

using testing::LogicImageBuilder;
using testing::Program;
using testing::TemplateBuilder;

// Returns the same empty class registry on every call; the function-local static keeps the
// referenced object alive for the whole run, so archives may hold the reference.
const ClassRegistry& noClasses() {
    static const ClassRegistry none;
    return none;
}

// The template: five fields (numbers 0 to 4, one node each), two rules
// (entries 0 and 1) and three screens (entries 2, 3 and 4).
constexpr std::uint16_t kRules = 2;
// Because the two rules come first, valid screen entries are 2 to 4; the state stream's current
// screen may also be 5, one past the last entry.
constexpr std::uint16_t kNodes = 5;
constexpr std::uint16_t kFirstScreen = 2;
constexpr std::uint16_t kLastScreen = 4;
constexpr std::uint16_t kEntries = 5;
// One past the highest field number, so any field reference using it must be refused on load.
constexpr std::uint16_t kNoSuchField = 5;

// Builds the template, stores it into a compound file and loads it back, so tests run against the
// form LoadTemplate yields. Each call gives an independent rule base, which the round-trip test
// uses as a fresh load target.
std::unique_ptr<Template> makeTemplate() {
    TemplateBuilder b;
    b.addEntryField(nullptr, "ZERO", FieldKind::Text);
    b.addEntryField(nullptr, "NAME", FieldKind::Text);
    b.addEntryField(nullptr, "CITY", FieldKind::Text);
    CcsiControlField* kids = b.addControlField(nullptr, "KIDS", FieldKind::RepeatGroup);
    b.addEntryField(kids, "KNAM", FieldKind::Text)->repeating = 1;
    // Node indices follow tree order, so ZERO, NAME, CITY, KIDS and KNAM get nodes 0 to 4, and
    // field numbers match node numbers.
    std::uint16_t node = 0;
    for (CTleaf* n = b.info().fields.FirstChild(); n; n = NextInTree(&b.info().fields, n))
        static_cast<CcsiField*>(n)->nodeIndex = node++;

    // Five nodes, then rules before screens, so entries 0 and 1 are rules and 2 to 4 are screens,
    // matching the constants above.
    LogicImageBuilder image;
    for (int i = 0; i < kNodes; ++i)
        image.addNode();
    image.addRule({1}, {2}, Program().end());
    image.addRule({2}, {3}, Program().end());
    image.addScreen({}, {1}, Program().end());
    image.addScreen({}, {2}, Program().end());
    image.addScreen({}, {4}, Program().end());
    image.build(b.info().ruleBase);

    auto file = CompoundFile::createInMemory();
    StoreTemplate(b.info(), file->root());
    return LoadTemplate(file->root());
}

// Little-endian 16-bit word, low byte first: word(0x0102) is {0x02, 0x01}.
Bytes word(std::uint16_t w) {
    return {std::uint8_t(w & 0xFF), std::uint8_t(w >> 8)};
}

// The left operand is taken by value, so the caller's bytes are copied and left untouched.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An "Interview State Stream" as it is stored.
Bytes stateBytes(std::uint16_t screen, const std::vector<std::uint16_t>& states,
                 const std::vector<std::uint16_t>& history) {
    // Layout is the current screen word, one word per node in node order, a history count word,
    // then the history words. With five nodes and two history entries that is 2 + 10 + 2 + 4 = 18
    // bytes.
    Bytes b = word(screen);
    for (std::uint16_t s : states)
        b = b + word(s);
    b = b + word(static_cast<std::uint16_t>(history.size()));
    for (std::uint16_t h : history)
        b = b + word(h);
    return b;
}

// Holds the parts of a rule base that a refused load must leave alone; the defaulted == compares
// all three.
struct RuleBaseSnapshot {
    std::uint32_t currentScreen;
    std::vector<std::uint16_t> history;
    std::vector<std::uint8_t> image;
    bool operator==(const RuleBaseSnapshot&) const = default;
};

RuleBaseSnapshot snapshot(const RuleBase& rb) {
    return {rb.currentScreen, rb.screenHistory, rb.image()};
}

// Reads every node's state by index so two rule bases can be compared node by node.
std::vector<NodeState> nodeStates(const RuleBase& rb) {
    std::vector<NodeState> states;
    for (std::uint16_t n = 0; n < rb.nodeCount(); ++n)
        states.push_back(rb.nodeState(n));
    return states;
}

// gtest builds a new fixture for each test, so every test gets its own template and an empty file.
class InterviewPersistence : public ::testing::Test {
  protected:
    // These checks guard the constants above; if the template's layout changed, the screen ranges
    // the tests rely on would no longer hold.
    void SetUp() override {
        tmpl = makeTemplate();
        ASSERT_NE(tmpl, nullptr);
        ASSERT_EQ(tmpl->fieldCount(), 5u);
        ASSERT_EQ(rb().entryCount(), kEntries);
    }

    RuleBase& rb() { return tmpl->info().ruleBase; }

    // createStream followed by replace overwrites a stream already written, so loops can reuse one
    // name for each case.
    void putStream(const char* name, const Bytes& bytes) {
        file->root().createStream(name).replace(bytes);
    }
    // The reference points into the stream's own data, so a later putStream on the same name
    // changes what it shows.
    const Bytes& streamBytes(const char* name) { return file->root().openStream(name)->data(); }

    // Loads the state stream, which must be refused as corrupted without
    // touching the rule base.
    void expectStateRefused(Bytes bytes) {
        putStream(kInterviewStateStream, bytes);
        // Taken after the damaged bytes are in place but before loading, so only the load itself
        // is checked for side effects.
        RuleBaseSnapshot before = snapshot(rb());
        try {
            LoadInterviewState(rb(), file->root());
            ADD_FAILURE() << "accepted";
        } catch (const InterviewStateError& e) {
            EXPECT_STREQ(e.what(), "Corrupted file encountered");
            EXPECT_EQ(e.reason(), InterviewStateError::Reason::Corrupted);
        }
        // Checked whether or not the load threw, so a load that fails partway must still have
        // written nothing.
        EXPECT_EQ(snapshot(rb()), before);
    }

    void expectInterviewRefused(Bytes bytes) {
        // bytes is a copy made before this replace, which matters when a caller passes streamBytes
        // of this same stream, as the damaged-interview test does.
        putStream(kPersistentInterviewStream, bytes);
        try {
            // The loader returns a new value rather than filling one in, so there is no earlier
            // state to compare after a refusal.
            LoadPersistentInterview(file->root(), *tmpl);
            ADD_FAILURE() << "accepted";
        } catch (const InterviewStateError& e) {
            EXPECT_STREQ(e.what(), "Corrupted file encountered");
            EXPECT_EQ(e.reason(), InterviewStateError::Reason::Corrupted);
        }
    }

    std::unique_ptr<Template> tmpl;
    std::unique_ptr<CompoundFile> file = CompoundFile::createInMemory();
};

// --- "Interview State Stream" ---

TEST_F(InterviewPersistence, StateStoredFormAndRoundTrip) {
    // The expected bytes fix the state codes: Open 0, Answered 1, Reopened 3, Computed 4; nodes 1
    // and 3 stay Open. History 2, 4, 3 is stored in order, not sorted.
    rb().currentScreen = 3;
    rb().setNodeState(0, NodeState::Answered);
    rb().setNodeState(2, NodeState::Computed);
    rb().setNodeState(4, NodeState::Reopened);
    rb().screenHistory = {2, 4, 3};
    SaveInterviewState(rb(), file->root());
    EXPECT_EQ(streamBytes(kInterviewStateStream), stateBytes(3, {1, 0, 4, 0, 3}, {2, 4, 3}));

    // Loading into another template's rule base shows that the values travel through the stream
    // rather than being shared.
    std::vector<NodeState> saved = nodeStates(rb());
    auto other = makeTemplate();
    RuleBase& fresh = other->info().ruleBase;
    LoadInterviewState(fresh, file->root());
    EXPECT_EQ(fresh.currentScreen, 3u);
    EXPECT_EQ(nodeStates(fresh), saved);
    EXPECT_EQ(fresh.screenHistory, (std::vector<std::uint16_t>{2, 4, 3}));
}

// The load replaces all three parts, reopening an answered node and clearing a non-empty history.
TEST_F(InterviewPersistence, StateLoadReplacesWhatTheRuleBaseHeld) {
    // A document saved before its first page: current screen = rule count,
    // every node open, no history.
    putStream(kInterviewStateStream, stateBytes(kRules, {0, 0, 0, 0, 0}, {}));
    rb().currentScreen = 4;
    rb().setNodeState(1, NodeState::Answered);
    rb().screenHistory = {2, 3};
    LoadInterviewState(rb(), file->root());
    EXPECT_EQ(rb().currentScreen, kRules);
    EXPECT_EQ(rb().nodeState(1), NodeState::Open);
    EXPECT_TRUE(rb().screenHistory.empty());
}

// The accepted range runs from rule count 2 to entry count 5. One rule base is reused, with each
// load overwriting the last.
TEST_F(InterviewPersistence, StateAcceptsEveryCurrentScreenFromRuleCountToJustPastTheEnd) {
    for (std::uint16_t screen : {kRules, kLastScreen, kEntries}) {
        SCOPED_TRACE(screen);
        putStream(kInterviewStateStream, stateBytes(screen, {0, 0, 0, 0, 0}, {}));
        LoadInterviewState(rb(), file->root());
        EXPECT_EQ(rb().currentScreen, screen);
    }
}

TEST_F(InterviewPersistence, DamagedStateStreamsAreRefusedAndChangeNothing) {
    // The rule base holds non-default values so that a load writing anything before failing would
    // show in the snapshot.
    rb().currentScreen = 3;
    rb().setNodeState(1, NodeState::Answered);
    rb().screenHistory = {2};
    const std::vector<std::uint16_t> open{0, 0, 0, 0, 0};
    // sound is a valid 18-byte stream whose prefixes give the truncated cases below.
    const Bytes sound = stateBytes(3, {1, 1, 1, 1, 1}, {2, 3});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Current screen 1 is below 2 and 6 is above 5; node states 5 and 7 are not codes; history
    // entries must be screens 2 to 4, so 1 and 5 fail. The count case claims 0x7FFF entries but
    // holds one. Node states cut short keeps 8 bytes: the screen word plus three of five node
    // words.
    const std::vector<Case> cases = {
        {"current screen is a rule", stateBytes(kRules - 1, open, {})},
        {"current screen past the end", stateBytes(kEntries + 1, open, {})},
        {"node state 7", stateBytes(3, {0, 0, 7, 0, 0}, {})},
        {"node state 5", stateBytes(3, {0, 0, 0, 0, 5}, {})},
        {"history entry is a rule", stateBytes(3, open, {2, 1})},
        {"history entry past the screens", stateBytes(3, open, {kEntries})},
        {"history count beyond the stream",
         word(3) + Bytes(2 * kNodes, 0) + word(0x7FFF) + word(2)},
        {"empty stream", Bytes{}},
        {"node states cut short", Bytes(sound.begin(), sound.begin() + 2 + 2 * 3)},
        {"history cut short", Bytes(sound.begin(), sound.end() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectStateRefused(c.bytes);
    }
}

// Every proper prefix of the 18-byte stream, from 0 to 17 bytes, including cuts inside a word,
// must be refused.
TEST_F(InterviewPersistence, EveryShortenedStateStreamIsRefused) {
    const Bytes sound = stateBytes(3, {1, 0, 4, 0, 3}, {2, 4});
    for (std::size_t n = 0; n < sound.size(); ++n) {
        SCOPED_TRACE(n);
        expectStateRefused(Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(n)));
    }
}

TEST_F(InterviewPersistence, MissingStreamsAreToldApartFromDamagedOnes) {
    // The fixture's file starts with no streams, so both loads meet a missing stream. The reason
    // must be Missing rather than the corrupted message, and the rule base stays unchanged.
    RuleBaseSnapshot before = snapshot(rb());
    try {
        LoadInterviewState(rb(), file->root());
        ADD_FAILURE() << "accepted a missing state stream";
    } catch (const InterviewStateError& e) {
        EXPECT_EQ(e.reason(), InterviewStateError::Reason::Missing);
        EXPECT_STRNE(e.what(), "Corrupted file encountered");
    }
    EXPECT_EQ(snapshot(rb()), before);
    try {
        LoadPersistentInterview(file->root(), *tmpl);
        ADD_FAILURE() << "accepted a missing interview stream";
    } catch (const InterviewStateError& e) {
        EXPECT_EQ(e.reason(), InterviewStateError::Reason::Missing);
    }
}

// --- "Persistent Interview" ---

CIVQData page(std::uint16_t screen, std::string name, std::vector<std::uint16_t> fields,
              std::uint16_t instance = 0) {
    // A page with no fields gets kNoField as its first field number; otherwise its first listed
    // field.
    CIVQData p;
    p.screen = screen;
    p.instance = instance;
    p.templateName = std::move(name);
    p.firstFieldNumber = fields.empty() ? CIVQData::kNoField : fields.front();
    p.fields = std::move(fields);
    return p;
}

// An interview in a repeat series: three pages, instance maps for two
// instances, a remembered choice, changed flags and two bookmarks.
PersistentInterview seriesInterview() {
    // Values exercise edge encodings: a 32-bit dialog word with bytes set in several places, a
    // choice with an empty name and an all-ones value, a negative review cursor, and a page in
    // instance 1 with non-default series fields.
    PersistentInterview in;
    in.currentTemplateName = "Kids";
    in.informationPage = 1;
    in.addInstance = 1;
    in.interviewFinished = 0;
    in.dialogFlags = 0x04400420;
    in.flowState = 4;
    in.previousFlowState = 3;
    in.pagePosition = 3;
    in.seriesStartScreen = 3;
    // Two maps from field number to page index: fields 1 and 2 on page 0, and field 4 on page 2.
    // Page indices must stay below the three pages.
    in.instanceMaps = {{{1, 0}, {2, 0}}, {{4, 2}}};
    in.emptyControls = {0x12345678, 7};
    in.templateChoices = {{"Ohio", 2}, {"", 0xFFFFFFFF}};
    in.flags.newSeries = 1;
    in.flags.seriesPositionCounter = 2;
    in.flags.reviewCursor = -1;
    in.flags.singleStep = 1;
    in.flags.replayAllowed = 0;
    in.pages.push_back(page(2, "Names", {1, 2}));
    in.pages.push_back(page(3, "Start", {}));
    in.pages.push_back(page(4, "Kids", {4}, 1));
    in.pages[2].seriesPosition = 1;
    in.pages[2].status = PageStatus::PassEnd;
    in.pages[2].complete = 1;
    in.pages[2].seriesPage = 1;
    // MakeKey gives Name00 and Kids01; the later arguments are page position, then screen.
    in.bookmarks.Add(InterviewBookmarks::MakeKey("Name", 0), 1, 2);
    in.bookmarks.Add(InterviewBookmarks::MakeKey("Kids", 1), 3, 4);
    return in;
}

void expectSamePage(const CIVQData& a, const CIVQData& b) {
    EXPECT_EQ(a.screen, b.screen);
    EXPECT_EQ(a.instance, b.instance);
    EXPECT_EQ(a.seriesPosition, b.seriesPosition);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.complete, b.complete);
    EXPECT_EQ(a.firstFieldNumber, b.firstFieldNumber);
    EXPECT_EQ(a.seriesPage, b.seriesPage);
    EXPECT_EQ(a.templateName, b.templateName);
    EXPECT_EQ(a.fields, b.fields);
}

// Decisions are compared through their serialized bytes, so every stored flag counts without a
// field-by-field list.
void expectSameFlags(CIVQDecisions a, CIVQDecisions b) {
    Archive outA(noClasses()), outB(noClasses());
    a.Serialize(outA);
    b.Serialize(outB);
    EXPECT_EQ(outA.bytes(), outB.bytes());
}

TEST_F(InterviewPersistence, InterviewRoundTrip) {
    const PersistentInterview saved = seriesInterview();
    SavePersistentInterview(saved, file->root());
    PersistentInterview loaded = LoadPersistentInterview(file->root(), *tmpl);

    EXPECT_EQ(loaded.currentTemplateName, saved.currentTemplateName);
    EXPECT_EQ(loaded.informationPage, saved.informationPage);
    EXPECT_EQ(loaded.addInstance, saved.addInstance);
    EXPECT_EQ(loaded.interviewFinished, saved.interviewFinished);
    EXPECT_EQ(loaded.dialogFlags, saved.dialogFlags);
    EXPECT_EQ(loaded.flowState, saved.flowState);
    EXPECT_EQ(loaded.previousFlowState, saved.previousFlowState);
    EXPECT_EQ(loaded.pagePosition, saved.pagePosition);
    EXPECT_EQ(loaded.seriesStartScreen, saved.seriesStartScreen);
    EXPECT_EQ(loaded.instanceMaps, saved.instanceMaps);
    EXPECT_EQ(loaded.emptyControls, saved.emptyControls);
    EXPECT_EQ(loaded.templateChoices, saved.templateChoices);
    expectSameFlags(loaded.flags, saved.flags);
    // Checked separately so that a negative cursor is seen to come back as -1.
    EXPECT_EQ(loaded.flags.reviewCursor, -1);
    ASSERT_EQ(loaded.pages.size(), saved.pages.size());
    for (std::size_t i = 0; i < saved.pages.size(); ++i) {
        SCOPED_TRACE(i);
        expectSamePage(loaded.pages[i], saved.pages[i]);
    }
    EXPECT_EQ(loaded.bookmarks, saved.bookmarks);
    // The map from key to index is rebuilt, not just the list.
    EXPECT_EQ(loaded.bookmarks.IndexOf("Kids01"), 1u);
    EXPECT_FALSE(loaded.bookmarks.Add("Name00", 9, 9));

    // First fields are found again in the template; a page without fields has none.
    EXPECT_EQ(loaded.pages[0].firstField, tmpl->FindFieldByNumber(1));
    EXPECT_EQ(loaded.pages[1].firstField, nullptr);
    EXPECT_EQ(loaded.pages[2].firstField, tmpl->FindFieldByNumber(4));
}

TEST_F(InterviewPersistence, FreshInterviewRoundTrip) {
    // Before the first page: no pages, no maps, series start screen 0.
    SavePersistentInterview(PersistentInterview{}, file->root());
    PersistentInterview loaded = LoadPersistentInterview(file->root(), *tmpl);
    EXPECT_EQ(loaded.pagePosition, 0u);
    EXPECT_EQ(loaded.seriesStartScreen, 0u);
    EXPECT_TRUE(loaded.pages.empty());
    EXPECT_TRUE(loaded.instanceMaps.empty());
    EXPECT_TRUE(loaded.bookmarks.empty());
    expectSameFlags(loaded.flags, CIVQDecisions{});
}

TEST_F(InterviewPersistence, InterviewStoredForm) {
    // Small distinct values keep each item's bytes apart in the expected form.
    PersistentInterview in;
    in.currentTemplateName = "Ab";
    in.informationPage = 1;
    in.addInstance = 2;
    in.interviewFinished = 3;
    in.dialogFlags = 0x04000400;
    in.flowState = 3;
    in.previousFlowState = 2;
    in.pagePosition = 1;
    in.seriesStartScreen = 4;
    in.instanceMaps = {{{1, 0}}};
    in.emptyControls = {0x11223344};
    in.templateChoices = {{"x", 2}};
    in.pages.push_back(page(2, "Pg", {}));
    in.pages[0].complete = 1;
    in.bookmarks.Add("Pg0000", 1, 2);
    SavePersistentInterview(in, file->root());

    // The default decisions' bytes are spliced in, so this test fixes the layout around them, not
    // their contents.
    Archive flags(noClasses());
    CIVQDecisions{}.Serialize(flags);
    // Strings are a length byte then characters. Counts and 16-bit items are little-endian words,
    // while dialog flags, map page indices, empty controls, choice values and the bookmark count
    // take four bytes. Page words run: screen, instance, series position, status, complete, first
    // field number, series page; then come the name and field count.
    const Bytes expected = Bytes{2, 'A', 'b'} + word(1) + word(2) + word(3) +
                           Bytes{0x00, 0x04, 0x00, 0x04} + word(3) + word(2) + word(1) + word(4) +
                           // one instance map with one entry: field 1 on page 0
                           word(1) + word(1) + word(1) + Bytes{0, 0, 0, 0} +
                           // one empty control, one template choice
                           word(1) + Bytes{0x44, 0x33, 0x22, 0x11} + word(1) +
                           Bytes{1, 'x', 2, 0, 0, 0} + flags.bytes() +
                           // one page: screen 2, no fields, first field number 0xFFFF
                           word(1) + word(2) + word(0) + word(0) + word(0) + word(1) +
                           word(0xFFFF) + word(0) + Bytes{2, 'P', 'g'} + word(0) +
                           // one bookmark
                           Bytes{1, 0, 0, 0} + Bytes{6, 'P', 'g', '0', '0', '0', '0'} + word(1) +
                           word(2);
    EXPECT_EQ(streamBytes(kPersistentInterviewStream), expected);
}

// Save writes each damaged value as given, so the refusal comes from the load. Each case starts
// from a fresh seriesInterview.
TEST_F(InterviewPersistence, DamagedInterviewsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(PersistentInterview&)> damage;
    };
    // With three pages, page position 3 is allowed and 4 is not. Page and series start screens
    // must lie in 2 to 4, unlike the state stream's current screen, which may be 5. Status 5 is
    // not a status, and map page index 3 is past the last page.
    const std::vector<Case> cases = {
        {"flow state 8", [](PersistentInterview& in) { in.flowState = 8; }},
        {"previous flow state 8", [](PersistentInterview& in) { in.previousFlowState = 8; }},
        {"page position beyond the page count",
         [](PersistentInterview& in) { in.pagePosition = 4; }},
        {"series start screen is a rule",
         [](PersistentInterview& in) { in.seriesStartScreen = kRules - 1; }},
        {"series start screen past the screens",
         [](PersistentInterview& in) { in.seriesStartScreen = kEntries; }},
        {"page screen is a rule", [](PersistentInterview& in) { in.pages[1].screen = 1; }},
        {"page screen past the screens",
         [](PersistentInterview& in) { in.pages[2].screen = kEntries; }},
        {"page field naming no field",
         [](PersistentInterview& in) { in.pages[0].fields[1] = kNoSuchField; }},
        {"first field number naming no field",
         [](PersistentInterview& in) { in.pages[1].firstFieldNumber = kNoSuchField; }},
        {"page status 5",
         [](PersistentInterview& in) { in.pages[0].status = static_cast<PageStatus>(5); }},
        {"instance map field naming no field",
         [](PersistentInterview& in) { in.instanceMaps[1][kNoSuchField] = 0; }},
        {"instance map page index out of range",
         [](PersistentInterview& in) { in.instanceMaps[0][1] = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PersistentInterview in = seriesInterview();
        c.damage(in);
        SavePersistentInterview(in, file->root());
        // The stream's bytes are copied into the helper's parameter before it rewrites this same
        // stream.
        expectInterviewRefused(streamBytes(kPersistentInterviewStream));
    }
}

TEST_F(InterviewPersistence, InterviewCountsBeyondTheStreamAreRefused) {
    SavePersistentInterview(PersistentInterview{}, file->root());
    const Bytes fresh = streamBytes(kPersistentInterviewStream);
    // Offsets in the fresh form: an empty name (1 byte), then eight items (18 bytes).
    const std::size_t mapCount = 1 + 2 * 3 + 4 + 2 * 4;
    const std::size_t emptyCount = mapCount + 2;
    const std::size_t choiceCount = emptyCount + 2;
    // The 32 is the length of the default decisions' stored form; the size assertion below
    // confirms the sum. Offsets are 19, 21, 23, 57 and 59, and the total is 63.
    const std::size_t pageCount = choiceCount + 2 + 32;
    const std::size_t bookmarkCount = pageCount + 2;
    ASSERT_EQ(fresh.size(), bookmarkCount + 4);
    // Each count becomes 0x7FFF with nothing behind it. For the four-byte bookmark count only the
    // low two bytes change, giving 32767 with no bookmarks following.
    for (std::size_t at : {mapCount, emptyCount, choiceCount, pageCount, bookmarkCount}) {
        SCOPED_TRACE(at);
        Bytes damaged = fresh;
        damaged[at] = 0xFF;
        damaged[at + 1] = 0x7F;
        expectInterviewRefused(damaged);
    }
}

// Every prefix of the full series interview, from empty to one byte short, must fail.
TEST_F(InterviewPersistence, EveryShortenedInterviewIsRefused) {
    SavePersistentInterview(seriesInterview(), file->root());
    const Bytes sound = streamBytes(kPersistentInterviewStream);
    for (std::size_t n = 0; n < sound.size(); ++n) {
        SCOPED_TRACE(n);
        expectInterviewRefused(
            Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(n)));
    }
}

// --- Bookmarks ---

TEST(InterviewBookmarks, KeyIsCodeThenHighByteThenLowByte) {
    struct Case {
        const char* code;
        std::uint16_t instance;
        const char* key;
    };
    // A key is the code cut to four characters, then the high byte and the low byte in unpadded
    // decimal. For example, 12 gives 0 and 12, so WILL012; 256 gives 1 and 0, so WILL10; 0xFFFF
    // gives WILL255255.
    const Case cases[] = {
        {"WILL", 0, "WILL00"},      {"WILL", 12, "WILL012"},        {"WILL", 256, "WILL10"},
        {"WILL", 0x0102, "WILL12"}, {"WILL", 0xFFFF, "WILL255255"}, {"Willing", 1, "Will01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterviewBookmarks::MakeKey(c.code, c.instance), c.key)
            << c.code << " " << c.instance;
}

// Four bookmarks whose screens do not rise in the order they were added.
InterviewBookmarks fourBookmarks() {
    // Arguments are key, page position and screen; in add order the screens are 2, 4, 3, 5.
    InterviewBookmarks b;
    b.Add("AAAA00", 1, 2);
    b.Add("BBBB00", 2, 4);
    b.Add("CCCC00", 3, 3);
    b.Add("DDDD00", 4, 5);
    return b;
}

std::vector<std::string> keys(const InterviewBookmarks& b) {
    std::vector<std::string> k;
    for (const Bookmark& m : b.items())
        k.push_back(m.key);
    return k;
}

TEST(InterviewBookmarks, AddingAKeyTwiceKeepsTheFirst) {
    InterviewBookmarks b = fourBookmarks();
    // Add returns false on a duplicate and keeps the existing entry, so CCCC00 keeps page position
    // 3, not 9.
    EXPECT_FALSE(b.Add("CCCC00", 9, 2));
    EXPECT_EQ(b.size(), 4u);
    EXPECT_EQ(b.at(2).pagePosition, 3u);
}

TEST(InterviewBookmarks, Truncations) {
    using Keys = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(InterviewBookmarks&)> truncate;
        Keys left;
    };
    // TruncateAfterScreen keeps bookmarks from the front and drops everything from the first one
    // whose screen exceeds the limit. With limit 3, AAAA00 (screen 2) stays, while BBBB00 (4) and
    // CCCC00 (3) go. TruncateAtKey drops the named key and all after it; an absent key removes
    // nothing.
    const std::vector<Case> cases = {
        // Stops at the first screen above, even though a later one is not.
        {"after screen 3", [](InterviewBookmarks& b) { b.TruncateAfterScreen(3); }, Keys{"AAAA00"}},
        {"after screen 4", [](InterviewBookmarks& b) { b.TruncateAfterScreen(4); },
         Keys{"AAAA00", "BBBB00", "CCCC00"}},
        {"after the last screen", [](InterviewBookmarks& b) { b.TruncateAfterScreen(5); },
         Keys{"AAAA00", "BBBB00", "CCCC00", "DDDD00"}},
        {"after a screen below all", [](InterviewBookmarks& b) { b.TruncateAfterScreen(1); },
         Keys{}},
        {"at a middle key", [](InterviewBookmarks& b) { b.TruncateAtKey("CCCC00"); },
         Keys{"AAAA00", "BBBB00"}},
        {"at the first key", [](InterviewBookmarks& b) { b.TruncateAtKey("AAAA00"); }, Keys{}},
        {"at the last key", [](InterviewBookmarks& b) { b.TruncateAtKey("DDDD00"); },
         Keys{"AAAA00", "BBBB00", "CCCC00"}},
        {"at an absent key", [](InterviewBookmarks& b) { b.TruncateAtKey("ZZZZ00"); },
         Keys{"AAAA00", "BBBB00", "CCCC00", "DDDD00"}},
    };
    const Keys all = keys(fourBookmarks());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterviewBookmarks b = fourBookmarks();
        c.truncate(b);
        EXPECT_EQ(keys(b), c.left);
        // The key map follows the list: what is left is found at its place,
        // what went can be added again and lands at the end.
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(b.IndexOf(c.left[i]), i);
        // Each removed key must be gone from the map, and re-adding it must succeed and place it
        // last, showing no stale index remains.
        for (const std::string& k : all) {
            if (std::find(c.left.begin(), c.left.end(), k) != c.left.end()) continue;
            EXPECT_FALSE(b.Contains(k)) << k;
            EXPECT_TRUE(b.Add(k, 7, 2)) << k;
            EXPECT_EQ(b.IndexOf(k), b.size() - 1);
        }
    }
}

TEST(InterviewBookmarks, RecentIsMostRecentFirst) {
    using Keys = std::vector<std::string>;
    const InterviewBookmarks b = fourBookmarks();
    // Recent lists bookmarks in reverse order of adding, at most n of them: asking for 5 of 4
    // gives all four, and 0 gives none.
    auto recentKeys = [&](std::size_t n) {
        Keys k;
        for (const Bookmark& m : b.Recent(n))
            k.push_back(m.key);
        return k;
    };
    EXPECT_EQ(recentKeys(2), (Keys{"DDDD00", "CCCC00"}));
    EXPECT_EQ(recentKeys(5), (Keys{"DDDD00", "CCCC00", "BBBB00", "AAAA00"}));
    EXPECT_EQ(recentKeys(0), Keys{});
}

TEST(InterviewBookmarks, StoredForm) {
    InterviewBookmarks b;
    b.Add("AB0012", 3, 0x0102);
    Archive out(noClasses());
    b.Serialize(out);
    // Four-byte count, key with a length byte, then page position 3 and screen 0x0102 as
    // little-endian words.
    const Bytes expected = Bytes{1, 0, 0, 0, 6, 'A', 'B', '0', '0', '1', '2', 3, 0, 2, 1};
    EXPECT_EQ(out.bytes(), expected);
}

TEST(InterviewBookmarks, DamagedFormsLeaveTheBookmarksAsTheyWere) {
    const Bytes one = Bytes{1, 0, 0, 0, 2, 'K', '1'} + word(1) + word(2);
    // twice repeats key K1, which must be refused even though each record is well formed.
    const Bytes twice = Bytes{2, 0, 0, 0} + Bytes{2, 'K', '1'} + word(1) + word(2) +
                        Bytes{2, 'K', '1'} + word(3) + word(4);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // In the cut-short case, the four trailing zero bytes read as an empty key and one word,
    // leaving a single byte for the screen.
    const std::vector<Case> cases = {
        {"count beyond the stream", Bytes{0xFF, 0xFF, 0xFF, 0x0F} + Bytes(16, 0)},
        // Enough bytes for the count, too few for the second bookmark's words.
        {"second bookmark cut short",
         Bytes{2, 0, 0, 0} + Bytes(one.begin() + 4, one.end()) + Bytes{0, 0, 0, 0}},
        {"key stored twice", twice},
        {"cut inside the screen", Bytes(one.begin(), one.end() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterviewBookmarks b = fourBookmarks();
        Archive in(c.bytes, noClasses());
        EXPECT_THROW(b.Serialize(in), ArchiveError);
        // A refused read leaves both the list and the key map as before, so a failed read never
        // leaves a partial list.
        EXPECT_EQ(b, fourBookmarks());
        EXPECT_EQ(b.IndexOf("DDDD00"), 3u);
    }
}

} // namespace
} // namespace lawcrate
