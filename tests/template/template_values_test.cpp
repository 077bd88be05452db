// Stored values of the template classes: measurements, styles, question
// templates, pick lists.

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/archive.h"
#include "template/template_classes.h"
#include "template/template_fixture.h"

namespace lawcrate::testing {
namespace {

// Each case gives one length three ways. With 12 points to a pica, 72 to an inch and 20 twips to a
// point, 18 points are 1.5 picas and 360 twips, and a quarter inch is 0.25 × 72 = 18 points.
TEST(Measurement, ConversionsAndEquality) {
    struct Case {
        const char* name;
        Measurement m;
        float picas;
        int points;
        int twips;
    } cases[] = {
        {"18 points", Measurement::fromPoints(18), 1.5f, 18, 360},
        {"1.5 picas", Measurement::fromFloat(1.5f, Measurement::Picas), 1.5f, 18, 360},
        {"a quarter inch", Measurement::fromFloat(0.25f, Measurement::Inches), 1.5f, 18, 360},
        {"unknown units are inches", Measurement::fromFloat(1.0f, 7), 6.0f, 72, 1440},
        {"negative points", Measurement::fromPoints(-12), -1.0f, -12, -240},
        {"a negative half rounds up", Measurement::fromFloat(-1.0f / 24, Measurement::Picas),
         -1.0f / 24, 0, 0},
        {"negative, nearest", Measurement::fromFloat(-0.3f, Measurement::Inches), -1.8f, -22, -440},
    };
    // Twips follow the rounded points. −0.3 inch is −21.6 points, which rounds to −22 and gives
    // −440 twips. −1/24 pica is −0.5 points, which rounds up to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.m.picas(), c.picas);
        EXPECT_EQ(c.m.points(), c.points);
        EXPECT_EQ(c.m.twips(), c.twips);
    }
    // Builds a pica measurement from a point value, to compare lengths less than a point apart.
    auto picasOfPoints = [](float points) {
        return Measurement::fromFloat(points / 12.0f, Measurement::Picas);
    };
    // 10.4 and 10.45 points compare equal while 10 and 11 do not, so equality does not test the
    // stored floats exactly.
    EXPECT_TRUE(picasOfPoints(10.4f) == picasOfPoints(10.45f));
    EXPECT_FALSE(picasOfPoints(10.0f) == picasOfPoints(11.0f));
    // Damaged values stay finite.
    EXPECT_EQ(Measurement::fromFloat(3e38f, Measurement::Inches).twips() % 20, 0);
    // A NaN reads back as zero points.
    EXPECT_EQ(Measurement::fromFloat(std::numeric_limits<float>::quiet_NaN(), Measurement::Inches)
                  .points(),
              0);
}

// A stored measurement with version 0 or 2 is refused as a bad schema; only version 1 is read.
TEST(Measurement, VersionsOtherThanOneAreRefused) {
    for (std::uint16_t version : {0, 2}) {
        Bytes data{std::uint8_t(version), 0, 0, 0, 18, 0, 0, 0};
        Archive ar(data, templateClasses());
        Measurement m;
        try {
            m.Serialize(ar);
            ADD_FAILURE();
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveCause::BadSchema);
        }
    }
}

TEST(Styles, TabsCheckTheirVersionAndSchema) {
    TemplateBuilder b;
    CcsiParaStyle* style = b.addParaStyle();
    auto tab = std::make_unique<CTab>();
    tab->position = Measurement::fromPoints(36);
    style->tabList.tabs.push_back(std::move(tab));
    auto file = writeTemplate(b.info());
    // A clean copy each case starts from, so one damage never stacks on the other.
    const Bytes good = file->root().openStream("DocInfo Stream")->data();

    // Find the tab's class record and break it in two ways.
    const std::string name = "CTab";
    // Offset of the stored class name of the only tab written. The class record's schema word sits
    // four bytes before it, and the tab's version word follows the four-character name.
    auto at = std::search(good.begin(), good.end(), name.begin(), name.end()) - good.begin();
    struct Case {
        const char* name;
        std::size_t offset; // of the word to change
        std::uint16_t value;
    } cases[] = {
        {"class record with schema 0", std::size_t(at) - 4, 0},
        {"tab version 2", std::size_t(at) + 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = good;
        putWord(damaged, c.offset, c.value);
        file->root().openStream("DocInfo Stream")->replace(damaged);
        LoadFailure f = loadFailure(file->root());
        EXPECT_EQ(f.stream, "DocInfo Stream");
        // Damage in the class record and in the object itself both show as a bad schema of the
        // DocInfo stream.
        EXPECT_EQ(f.cause, ArchiveCause::BadSchema);
    }
}

TEST(Styles, EqualityAndClones) {
    TemplateBuilder b;
    CcsiParaStyle* a = b.addParaStyle(CcsiParaStyle::Right);
    auto tab = std::make_unique<CTab>();
    tab->position = Measurement::fromPoints(72);
    a->tabList.tabs.push_back(std::move(tab));
    // The clone is a new object: one reference and no parent, but equal in value.
    auto clone = a->Clone();
    EXPECT_TRUE(a->IsEqual(*clone));
    EXPECT_EQ(clone->refCount(), 1);
    EXPECT_EQ(clone->parent(), nullptr);
    // Changing the clone's tab makes the pair unequal, so the clone holds its own copy of the
    // tabs.
    static_cast<CcsiParaStyle&>(*clone).tabList.tabs[0]->position = Measurement::fromPoints(73);
    EXPECT_FALSE(a->IsEqual(*clone));

    CcsiCharStyle* c = b.addCharStyle("Arial", 100);
    auto charClone = c->Clone();
    EXPECT_TRUE(c->IsEqual(*charClone));
    // Face names are compared case-sensitively.
    static_cast<CcsiCharStyle&>(*charClone).setFaceName("arial");
    EXPECT_FALSE(c->IsEqual(*charClone));
    // A character style never equals a paragraph style.
    EXPECT_FALSE(c->IsEqual(*a));
}

TEST(Styles, FaceNamesAreCutAndPadded) {
    TemplateBuilder b;
    CcsiCharStyle* s = b.addCharStyle(std::string(40, 'F'), 100);
    // A 40-character face is cut to 31 when set, and the cut name survives the round trip.
    EXPECT_EQ(s->font.faceName.size(), 31u);
    auto file = writeTemplate(b.info());
    auto t = LoadTemplate(file->root());
    auto* loaded = static_cast<CcsiCharStyle*>(t->info().charStylePool.FirstChild());
    EXPECT_EQ(loaded->font.faceName, std::string(31, 'F'));
    EXPECT_TRUE(loaded->IsEqual(*s));

    // A face field of another length, with bytes after the NUL, is read up to the NUL.
    Archive out(templateClasses());
    CcsiCharStyle plain;
    plain.Serialize(out);
    // Drops the stored face field, the last 33 bytes of a default style, and appends a face field
    // of length 5 whose third byte is NUL.
    Bytes data(out.bytes().begin(), out.bytes().end() - 33);
    for (std::uint8_t byte : std::initializer_list<std::uint8_t>{5, 'A', 'b', 0, 'x', 'y'})
        data.push_back(byte);
    Archive in(data, templateClasses());
    CcsiCharStyle read;
    read.Serialize(in);
    // Reading stops at the NUL, so the bytes after it are dropped.
    EXPECT_EQ(read.font.faceName, "Ab");
}

TEST(QuestionTemplates, CodesAreNormalizedWhenStored) {
    TemplateBuilder b;
    b.addQuestionTemplate("Q", "?")->questionCode.setText("xy1Z");
    auto t = reload(b.info());
    // Lowercase letters are raised and the digit becomes A, so "xy1Z" is stored as "XYAZ".
    EXPECT_EQ(t->info().questionTemplates.FindQuestionTemplate("Q")->questionCode.text(), "XYAZ");
    CIvqToken fresh;
    // A new token reads as four A's.
    EXPECT_EQ(fresh.text(), "AAAA");
}

TEST(QuestionTemplates, VersionZeroHasNoReservedStringsBAndC) {
    // Version 0 as an older writer stored it.
    Archive out(templateClasses());
    // A map of one entry, written field by field in the version 0 layout.
    out.writeCount(1);
    out.writeString("Old");
    out.writeWord(0xFFFF);
    out.writeWord(0);
    out.writeWord(12);
    out.writeRaw("CIVQTemplate", 12);
    out.writeWord(0); // version
    out.writeCount(1);
    out.writeString("hint");
    out.writeDword(0x444C4F43); // "COLD"
    out.writeString("Question?");
    out.writeString("reserved A");
    out.writeString("layout");
    out.writeDword(5); // expert topic
    out.writeWord(1);
    out.writeWord(2);
    out.writeWord(3);
    out.writeDword(0xFFFFFFFF); // question-and-answer id -1, sign-extended

    CcsiIVQTemplates map;
    Archive in(out.bytes(), templateClasses());
    map.Serialize(in);
    // The record is used up exactly, so version 0 reads no reserved strings B and C.
    EXPECT_EQ(in.remaining(), 0u);
    const CIVQTemplate* q = map.FindQuestionTemplate("Old");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->version(), 0);
    EXPECT_EQ(q->questionText, "Question?");
    EXPECT_EQ(q->screenLayout, "layout");
    EXPECT_EQ(q->questionCode.text(), "COLD");
    EXPECT_EQ(q->expertTopic, 5u);
    EXPECT_EQ(q->guideQnAId, 0xFFFFu);
    // Held only by the map, the template counts no references.
    EXPECT_EQ(q->refCount(), 0);

    // Stored again it becomes version 1 with two empty strings more.
    Archive again(templateClasses());
    map.Serialize(again);
    // Stored as version 1 it grows by exactly two bytes, one for each of the two empty reserved
    // strings.
    EXPECT_EQ(again.bytes().size(), out.bytes().size() + 2);
    CcsiIVQTemplates reread;
    Archive in2(again.bytes(), templateClasses());
    reread.Serialize(in2);
    EXPECT_EQ(reread.FindQuestionTemplate("Old")->version(), 1);
    // The upgraded template still equals the version 0 one it came from.
    EXPECT_TRUE(reread.FindQuestionTemplate("Old")->IsEqual(*q));
}

// When a key repeats, in a pick list map or a question template map, the entry read last replaces
// the earlier one.
TEST(MapsWithRepeatedKeys, TheLaterEntryWins) {
    CStringList first, second;
    first.entries = {"first"};
    second.entries = {"second", "list"};
    Archive out(templateClasses());
    out.writeCount(2);
    out.writeWord(7);
    out.WriteObject(&first);
    out.writeWord(7);
    out.WriteObject(&second);
    PickLists lists;
    Archive in(out.bytes(), templateClasses());
    lists.Serialize(in);
    ASSERT_TRUE(lists.FindPickList(7));
    EXPECT_EQ(lists.FindPickList(7)->entries, (std::vector<std::string>{"second", "list"}));

    Archive qout(templateClasses());
    qout.writeCount(2);
    CIVQTemplate one, two;
    one.questionText = "one";
    two.questionText = "two";
    qout.writeString("Same");
    qout.WriteObject(&one);
    qout.writeString("Same");
    qout.WriteObject(&two);
    CcsiIVQTemplates map;
    Archive qin(qout.bytes(), templateClasses());
    map.Serialize(qin);
    EXPECT_EQ(map.FindQuestionTemplate("Same")->questionText, "two");
}

// Writing one object twice makes the second a back-reference. Pick lists refuse it as a bad class
// whether the key repeats or differs, and question templates throw in both cases as well.
TEST(MapsWithRepeatedKeys, OneObjectUnderTwoKeysIsRefused) {
    // Under the same key the first list is replaced, and so destroyed, before
    // the back-reference to it is read.
    for (std::uint16_t secondKey : {2, 1}) {
        SCOPED_TRACE(secondKey);
        Archive out(templateClasses());
        out.writeCount(2);
        CStringList list;
        out.writeWord(1);
        out.WriteObject(&list);
        out.writeWord(secondKey);
        out.WriteObject(&list); // a back-reference
        PickLists lists;
        Archive in(out.bytes(), templateClasses());
        try {
            lists.Serialize(in);
            ADD_FAILURE();
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveCause::BadClass);
        }

        Archive qout(templateClasses());
        qout.writeCount(2);
        CIVQTemplate q;
        qout.writeString("Same");
        qout.WriteObject(&q);
        qout.writeString(secondKey == 1 ? "Same" : "Other");
        qout.WriteObject(&q);
        CcsiIVQTemplates map;
        Archive qin(qout.bytes(), templateClasses());
        EXPECT_THROW(map.Serialize(qin), ArchiveError);
    }
}

// The expected bytes hold the method number as a dword after a zero word, the name after its
// one-byte length 11, and the token as its four letters in reading order.
TEST(ExternalMethods, StoredForm) {
    CExternalMethod m;
    m.methodNumber = 3;
    m.methodName = "PaymentAmnt";
    m.argumentFields = {makeToken("AMNT")};
    Archive out(templateClasses());
    m.Serialize(out);
    Bytes expected{0, 0, 3, 0, 0, 0, 11};
    expected.insert(expected.end(), m.methodName.begin(), m.methodName.end());
    for (std::uint8_t byte : std::initializer_list<std::uint8_t>{0, 0, 1, 0, 'A', 'M', 'N', 'T'})
        expected.push_back(byte);
    EXPECT_EQ(out.bytes(), expected);
}

} // namespace
} // namespace lawcrate::testing
