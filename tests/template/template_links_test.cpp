// The links a template resolves while it loads: styles, default strings,
// shown and governed fragments, rings of choices and of address fields.

#include "template/template_fixture.h"

namespace lawcrate::testing {
namespace {

// Walks the body in preorder and keeps only fragments; sections and paragraphs fail the
// dynamic_cast. Indexes therefore follow the order the fragments appear in the document.
std::vector<CcsiFragment*> fragmentsOf(const CcsiDocInfo& d) {
    std::vector<CcsiFragment*> out;
    for (CTleaf* n = d.body.FirstChild(); n; n = NextInTree(&d.body, n))
        if (auto* f = dynamic_cast<CcsiFragment*>(n)) out.push_back(f);
    return out;
}

TEST(TemplateLinks, StylesAreSharedAndCounted) {
    TemplateBuilder b;
    CcsiCharStyle* plain = b.addCharStyle("Arial", 100);
    b.addCharStyle("Unused", 100);
    CcsiParaStyle* para = b.addParaStyle();
    CcsiParagraph* p = b.addParagraph(b.addSection(), para);
    b.addText(p, "one", plain);
    b.addText(p, "two", plain);
    b.addText(p, "none", nullptr); // stored as number 0
    CcsiParagraph* unstyled =
        b.addParagraph(static_cast<CcsiSection*>(b.info().body.FirstChild()), nullptr);
    b.addText(unstyled, "x", plain);

    auto t = reload(b.info());
    auto fragments = fragmentsOf(t->info());
    ASSERT_EQ(fragments.size(), 4u);
    CcsiCharStyle* shared = fragments[0]->GetStyle();
    ASSERT_TRUE(shared);
    EXPECT_EQ(fragments[1]->GetStyle(), shared);
    EXPECT_EQ(fragments[3]->GetStyle(), shared);
    EXPECT_EQ(shared->refCount(), 4); // the pool and three fragments
    EXPECT_EQ(fragments[2]->GetStyle(), nullptr);
    // The unused style is held only by its pool, so its count is one.
    EXPECT_EQ(static_cast<CcsiCharStyle*>(t->info().charStylePool.LastChild())->refCount(), 1);
    auto* loadedParagraph = static_cast<CcsiParagraph*>(fragments[0]->parent());
    // Two references: the pool and the one styled paragraph.
    EXPECT_EQ(loadedParagraph->GetStyle()->refCount(), 2);
    EXPECT_EQ(static_cast<CcsiParagraph*>(fragments[3]->parent())->GetStyle(), nullptr);
}

TEST(TemplateLinks, EntryFieldsShowFragmentsAndTakePooledDefaults) {
    TemplateBuilder b;
    CcsiString* text = b.addString("TODAY");
    CcsiParagraph* p = b.addParagraph(b.addSection(), nullptr);
    CcsiEntryFragment* shown = b.addEntry(p, nullptr);
    CcsiEntryField* withDefault = b.addEntryField(nullptr, "DATE", FieldKind::Date, shown);
    withDefault->SetDefaultText(text);
    b.addEntryField(nullptr, "NONE", FieldKind::Text);

    auto t = reload(b.info());
    auto* date = static_cast<CcsiEntryField*>(t->FindFieldByToken(makeToken("DATE")));
    auto* none = static_cast<CcsiEntryField*>(t->FindFieldByToken(makeToken("NONE")));
    ASSERT_TRUE(date->GetDefaultText());
    EXPECT_EQ(date->GetDefaultText()->text, "TODAY");
    // The pooled string is held by its pool and by the field that takes it as default.
    EXPECT_EQ(date->GetDefaultText()->refCount(), 2);
    EXPECT_EQ(none->GetDefaultText(), nullptr);
    ASSERT_TRUE(date->shownFragment);
    // The load links both ways: the fragment points back at the field that shows it.
    EXPECT_EQ(date->shownFragment->shownField, date);
    EXPECT_EQ(none->shownFragment, nullptr);
}

// Each case builds six text fragments and control fields with begin and end fragments, then checks
// which field each loaded fragment names as its governor.
TEST(TemplateLinks, ControlFieldsGovernTheirRanges) {
    // One paragraph of six text fragments f0..f5.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> ranges; // per control field, in load order
        std::vector<int> governor;               // per fragment: index of its control, -1 none
    } cases[] = {
        {"a single fragment", {{2, 2}}, {-1, -1, 0, -1, -1, -1}},
        {"a range", {{1, 3}}, {-1, 0, 0, 0, -1, -1}},
        {"the first loaded wins", {{1, 3}, {2, 4}}, {-1, 0, 0, 0, 1, -1}},
        {"an end before the start runs to the end", {{3, 1}}, {-1, -1, -1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateBuilder b;
        CcsiParagraph* p = b.addParagraph(b.addSection(), nullptr);
        std::vector<CcsiFragment*> built;
        for (int i = 0; i < 6; ++i)
            built.push_back(b.addText(p, std::to_string(i), nullptr));
        // Every control field is built with the same token, so each gets its own afterwards and
        // can be found after the load.
        const char* tokens[] = {"CTLA", "CTLB"};
        for (std::size_t k = 0; k < c.ranges.size(); ++k) {
            CcsiControlField* f =
                b.addControlField(nullptr, "XXXX", FieldKind::CheckBox, built[c.ranges[k].first],
                                  built[c.ranges[k].second]);
            f->fieldToken.value = tokenFromText(tokens[k]);
        }
        auto t = reload(b.info());
        auto fragments = fragmentsOf(t->info());
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Looked up by token in the loaded template, since the loaded fields are new objects.
            CcsiField* expected = c.governor[i] < 0
                                      ? nullptr
                                      : t->FindFieldByToken(tokenFromText(tokens[c.governor[i]]));
            // In the overlap case f2 and f3 stay with the first field and only f4 goes to the
            // second. For the range 3 to 1, governance starts at f3 and runs to f5, the
            // paragraph's last fragment.
            EXPECT_EQ(fragments[i]->governingField, expected);
        }
    }
}

TEST(TemplateLinks, ChoicesFormRings) {
    TemplateBuilder b;
    CcsiControlField* group = b.addControlField(nullptr, "GRUP", FieldKind::ChoiceGroup);
    CcsiControlField* a = b.addControlField(group, "CHOA", FieldKind::Choice);
    CcsiControlField* bb = b.addControlField(group, "CHOB", FieldKind::Choice);
    CcsiControlField* c = b.addControlField(group, "CHOC", FieldKind::Choice);
    CcsiControlField* alone = b.addControlField(nullptr, "ALON", FieldKind::Choice);
    a->nextChoice = bb;
    bb->nextChoice = c;
    c->nextChoice = a;
    auto t = reload(b.info());
    auto* la = static_cast<CcsiControlField*>(t->FindFieldByToken(makeToken("CHOA")));
    ASSERT_TRUE(la->nextChoice && la->nextChoice->nextChoice);
    // Three steps from the first choice lead back to it, so the ring survives the load.
    EXPECT_EQ(la->nextChoice->nextChoice->nextChoice, la);
    EXPECT_EQ(static_cast<CcsiControlField*>(t->FindFieldByToken(makeToken("ALON")))->nextChoice,
              nullptr);
    (void)alone;
}

// Each case links some of four control and two address fields and expects the Fields Stream to
// fail. A chain that stops, or a loop missing its start, is a bad index; a link to the wrong class
// is a bad class.
TEST(TemplateLinks, BrokenRingsAreLoadFailures) {
    struct Case {
        const char* name;
        std::function<void(TemplateBuilder&, std::vector<CcsiField*>&)> link;
        ArchiveCause cause;
        bool linkLastAddressToFirstField = false; // patched into the stream
    };
    // Casts by position in the list below: 0 to 2 are choices, 3 a check box, 4 and 5 address
    // fields.
    auto choice = [](std::vector<CcsiField*>& f, int i) {
        return static_cast<CcsiControlField*>(f[i]);
    };
    auto address = [](std::vector<CcsiField*>& f, int i) {
        return static_cast<CcsiPiEntryField*>(f[i]);
    };
    Case cases[] = {
        {"choices that end",
         [&](TemplateBuilder&, std::vector<CcsiField*>& f) {
             choice(f, 0)->nextChoice = choice(f, 1);
             choice(f, 1)->nextChoice = choice(f, 2);
         },
         ArchiveCause::BadIndex},
        {"choices that loop without the start",
         [&](TemplateBuilder&, std::vector<CcsiField*>& f) {
             choice(f, 0)->nextChoice = choice(f, 1);
             choice(f, 1)->nextChoice = choice(f, 2);
             choice(f, 2)->nextChoice = choice(f, 1);
         },
         ArchiveCause::BadIndex},
        {"a choice linked to a check box",
         [&](TemplateBuilder&, std::vector<CcsiField*>& f) {
             choice(f, 0)->nextChoice = choice(f, 3);
         },
         ArchiveCause::BadClass},
        {"an address linked to a choice", [&](TemplateBuilder&, std::vector<CcsiField*>&) {},
         ArchiveCause::BadClass, true},
        {"addresses that end",
         [&](TemplateBuilder&, std::vector<CcsiField*>& f) {
             // NAME points at STRT but STRT links nowhere, so the address ring stays open.
             address(f, 4)->nextInGroup = address(f, 5);
         },
         ArchiveCause::BadIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateBuilder b;
        std::vector<CcsiField*> f{
            b.addControlField(nullptr, "CHOA", FieldKind::Choice),
            b.addControlField(nullptr, "CHOB", FieldKind::Choice),
            b.addControlField(nullptr, "CHOC", FieldKind::Choice),
            b.addControlField(nullptr, "CHEK", FieldKind::CheckBox),
            b.addAddressField(nullptr, "NAME", 0x3001),
            b.addAddressField(nullptr, "STRT", 0x3A29),
        };
        c.link(b, f);
        auto file = writeTemplate(b.info());
        // This link is made in the stored bytes, not through the builder.
        if (c.linkLastAddressToFirstField) {
            // The last field's form ends with its next-in-group number and its property.
            Bytes& fields = file->root().openStream("Fields Stream")->data();
            // The first two fields are both choices, so number 1 names a choice either way, and
            // the address ring reaches the wrong class.
            putWord(fields, fields.size() - 4, 1);
        }
        LoadFailure failure = loadFailure(file->root());
        EXPECT_EQ(failure.stream, "Fields Stream");
        EXPECT_EQ(failure.cause, c.cause);
    }
}

// Two address fields form a ring and a third stands alone.
TEST(TemplateLinks, AddressGroups) {
    TemplateBuilder b;
    CcsiPiEntryField* name = b.addAddressField(nullptr, "NAME", 0x3001);
    CcsiPiEntryField* street = b.addAddressField(nullptr, "STRT", 0x3A29);
    b.addAddressField(nullptr, "LONE", 0x3001);
    name->nextInGroup = street;
    street->nextInGroup = name;
    auto t = reload(b.info());
    auto* n = static_cast<CcsiPiEntryField*>(t->FindFieldByToken(makeToken("NAME")));
    ASSERT_TRUE(n->nextInGroup);
    // The loaded neighbour is recognised by the street field's address property.
    EXPECT_EQ(n->nextInGroup->addressProperty, 0x3A29);
    EXPECT_EQ(n->nextInGroup->nextInGroup, n);
    EXPECT_EQ(static_cast<CcsiPiEntryField*>(t->FindFieldByToken(makeToken("LONE")))->nextInGroup,
              nullptr);
}

// Numbers past the end of the fragment and string maps are ignored: the links stay null and the
// load still succeeds.
TEST(TemplateLinks, NumbersThatNameNothingStayNull) {
    TemplateBuilder b;
    CcsiParagraph* p = b.addParagraph(b.addSection(), nullptr);
    CcsiEntryFragment* e = b.addEntry(p, nullptr);
    b.addEntryField(nullptr, "TEXT", FieldKind::Text, e);
    auto file = writeTemplate(b.info());
    // Point the entry field's shown-fragment and default-text numbers past the maps.
    Bytes& fields = file->root().openStream("Fields Stream")->data();
    // Layout: root version, count, tag+class record, field version, count 0,
    // 5 words, profile dword, token dword, then the two numbers.
    std::size_t numbers = fields.size() - 10;
    putWord(fields, numbers, 999);
    putWord(fields, numbers + 2, 999);
    // Called directly, so an unknown number that stopped the load would throw and fail the test.
    auto t = LoadTemplate(file->root());
    auto* field = static_cast<CcsiEntryField*>(t->FindFieldByToken(makeToken("TEXT")));
    EXPECT_EQ(field->shownFragment, nullptr);
    EXPECT_EQ(field->GetDefaultText(), nullptr);
}

// A number that does name something, but not an entry fragment, is refused as a bad class rather
// than ignored.
TEST(TemplateLinks, AnEntryFieldMustShowAnEntryFragment) {
    TemplateBuilder b;
    CcsiParagraph* p = b.addParagraph(b.addSection(), nullptr);
    b.addEntry(p, nullptr);
    // Built without a shown fragment, so only the patched number below links the field.
    b.addEntryField(nullptr, "TEXT", FieldKind::Text, nullptr);
    auto file = writeTemplate(b.info());
    Bytes& fields = file->root().openStream("Fields Stream")->data();
    putWord(fields, fields.size() - 10, 1); // body number 1: the section
    EXPECT_EQ(loadFailure(file->root()).cause, ArchiveCause::BadClass);
}

} // namespace
} // namespace lawcrate::testing
