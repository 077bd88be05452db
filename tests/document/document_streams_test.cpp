// The header, safekeeping and preview-state streams: round trips, and
// damaged streams refused before anything is used.

#include <gtest/gtest.h>

#include <functional>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "answers/field_defaults.h"
#include "authoring/template_compiler.h"
#include "document/composition.h"
#include "document/document_password.h"
#include "document/document_streams.h"
#include "platform/compound_file.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// Covers absence, a full round trip, and refusal at read time. WriteHeader stores whatever it is
// given; only ReadHeader rejects a template name that could reach outside the template folders, so
// each bad name below is written first and must make the read throw.
TEST(DocumentHeader, RoundTripsAndRefusesTemplatePaths) {
    auto file = CompoundFile::createInMemory();
    // A storage with no header stream gives an empty result rather than a throw; only a header
    // that is present but unreadable counts as damage.
    EXPECT_FALSE(ReadHeader(file->root()));
    DocumentHeader h;
    h.templateName = "PMNOTE";
    h.documentType = "Promissory Note";
    // The header keeps the salted hash from HashDocumentPassword, never the typed text.
    h.password = HashDocumentPassword("Secret");
    h.mode = 4;
    // Both 32-bit halves of this 64-bit value are nonzero, so a writer or reader that kept only
    // one half would fail the templateTime comparison below.
    h.templateTime = 0x01DB'2345'6789'ABCDull;
    h.profileName = "Ann";
    WriteHeader(h, file->root());
    const auto back = ReadHeader(file->root());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->templateName, "PMNOTE");
    EXPECT_EQ(back->templateTime, h.templateTime);
    EXPECT_EQ(back->mode, 4);
    // layoutVersion is never assigned in this test, yet it reads back as 2.
    EXPECT_EQ(back->layoutVersion, 2);
    // A parent step, an absolute path, a backslash separator, a drive-prefixed name and an empty
    // name each make the read throw DamagedDocumentError. The same storage is rewritten on each
    // pass, so every read sees only the name just written.
    for (const char* bad : {"../PMNOTE", "/etc/passwd", "sub\\PMNOTE", "C:PMNOTE", ""}) {
        SCOPED_TRACE(bad);
        h.templateName = bad;
        WriteHeader(h, file->root());
        EXPECT_THROW(ReadHeader(file->root()), DamagedDocumentError);
    }
    // A three-byte stream cannot hold the fields written above. Unlike the missing stream at the
    // start, a header stream that exists but does not parse must throw.
    file->root().openStream(kHeaderStream)->replace({3, 0, 2});
    EXPECT_THROW(ReadHeader(file->root()), DamagedDocumentError);
}

// The stored form is a salted hash: neither spelling of the word appears in it, two hashes of one
// password differ, and matching folds case, accented letters included.
TEST(DocumentPassword, IsCheckedWithoutRegardToCaseAndNeverStoredAsItIs) {
    const std::string stored = HashDocumentPassword("Open Sesame");
    EXPECT_EQ(stored.find("Sesame"), std::string::npos);
    EXPECT_EQ(stored.find("sesame"), std::string::npos);
    // Because each call draws a new salt, comparing two stored strings can never tell whether they
    // hold one password; only DocumentPasswordMatches can.
    EXPECT_NE(stored, HashDocumentPassword("Open Sesame")) << "salted";
    EXPECT_TRUE(DocumentPasswordMatches(stored, "open sesame"));
    EXPECT_TRUE(DocumentPasswordMatches(stored, "OPEN SESAME"));
    EXPECT_FALSE(DocumentPasswordMatches(stored, "open sesam"));
    // The password set is É t é and the entry is é T É, so the case fold must work both ways on
    // letters beyond ASCII.
    EXPECT_TRUE(DocumentPasswordMatches(HashDocumentPassword("\u00C9t\u00E9"), "\u00E9T\u00C9"))
        << "accented letters fold too";
    // A stored hash asking for more work than ours is refused, not computed.
    std::string costly = stored;
    // Everything from "t=" up to ",p=" is replaced, so whatever work count the hash held now reads
    // t=4000000. The check must return false for it rather than spend the time computing it.
    costly.replace(costly.find("t="), costly.find(",p=") - costly.find("t="), "t=4000000");
    EXPECT_FALSE(DocumentPasswordMatches(costly, "open sesame"));
    EXPECT_FALSE(DocumentPasswordMatches("not a hash", "x"));
    // An empty password stores an empty string, and an empty stored form accepts every entry; a
    // document without a password opens with any entry.
    EXPECT_EQ(HashDocumentPassword(""), "");
    EXPECT_TRUE(DocumentPasswordMatches("", "anything"));
}

// Passwords are typed in UTF-8; the stored form hashes every character.
TEST(DocumentPassword, TellsApartCharactersOutsideWindows1252) {
    struct Case {
        const char* set;
        const char* entered;
        bool opens;
    };
    const Case cases[] = {
        {"密码密码密", "密码密码密", true},
        {"密码密码密", "?????", false},
        {"密码密码密", "密码密码码", false},
        {"密码密码密", "парол", false},
        {"пароль", "парол", false},
        {"Пароль", "пАРОЛЬ", true},
        {"Σίσυφος", "ΣΊΣΥΦΟΣ", true},
        // One spelling of each character: a composed É and E with a combining accent.
        {"\u00C9t\u00E9", "E\u0301te\u0301", true},
    };
    // Each case is checked twice: against the stored hash, and by DocumentPasswordsEqual on the
    // two plain strings. Both ways of comparing must fold characters alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " / " + c.entered);
        EXPECT_EQ(DocumentPasswordMatches(HashDocumentPassword(c.set), c.entered), c.opens);
        EXPECT_EQ(DocumentPasswordsEqual(c.set, c.entered), c.opens);
    }
}

// Documents saved before hashed the password's Windows-1252 bytes, folded
// to lower case; a character outside Windows-1252 had become "?". These
// stored forms were made that way, and the documents still open.
TEST(DocumentPassword, OpensDocumentsProtectedTheEarlierWay) {
    struct Case {
        const char* stored;
        const char* entered;
        bool opens;
    };
    // "Open Sesame", "\xC9t\xE9" (Été) and "密码密码密" as they were stored.
    const char* sesame = "$argon2id$v=19$m=65536,t=2,p=1$qGTRIEWgMDjkJLirPU7fvQ$m/"
                         "t1JxpKkB+u0YhHFq7rEcax1Jpi0lGRsIFcGP7bC7M";
    const char* ete = "$argon2id$v=19$m=65536,t=2,p=1$Fsj+D5116XWb9V2v1Ty89g$"
                      "PvXMB7X+mbplrtdWnNvz86gI8cpunPoeNJMEZu5UqYM";
    const char* chinese = "$argon2id$v=19$m=65536,t=2,p=1$I6LMJgp5jr3U1M2dOA+WVA$"
                          "lamOo/XQh9TxIsSWfML5rDal51cmdYCskawJufRjbJs";
    // Under the earlier scheme a character outside Windows-1252 became "?". So the five Chinese
    // characters still open their document, while the two-character entry, one "?" per character,
    // does not. "ete" fails because its letters lack the accents.
    const Case cases[] = {
        {sesame, "OPEN SESAME", true}, {sesame, "open sesam", false}, {ete, "\u00E9T\u00C9", true},
        {ete, "ete", false},           {chinese, "密码密码密", true}, {chinese, "密码", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        EXPECT_EQ(DocumentPasswordMatches(c.stored, c.entered), c.opens);
    }
    // A password set now is stored the new way, which the earlier check cannot confuse.
    EXPECT_EQ(HashDocumentPassword("Open Sesame").rfind("utf8:$argon2id$", 0), 0u);
}

// The safekeeping stream holds exactly kSafeKeepingStrings strings. Most stay empty here, so the
// round trip must keep the empty strings in their places as well as the two filled ones.
TEST(SafeKeeping, RoundTripsItsStrings) {
    auto file = CompoundFile::createInMemory();
    std::vector<std::string> strings(kSafeKeepingStrings);
    strings[5] = "PMNOTE.CSI";
    strings[10] = "12/13/2026";
    WriteSafeKeeping(strings, file->root());
    EXPECT_EQ(ReadSafeKeeping(file->root()), strings);
    // A three-byte stream cannot hold the strings just written, and reading it must throw rather
    // than return a partial list.
    file->root().openStream(kSafeKeepingStream)->replace({22, 0, 5});
    EXPECT_THROW(ReadSafeKeeping(file->root()), DamagedDocumentError);
}

// Gives a body with paragraphs before, inside and after a repeat, so composition records text
// positions outside the repeat and once per instance of it.
const char* const kSource = R"(title T
font body "Arial" 10
paragraph normal body
fields
  text NAME "Name:"
  repeat KIDS
    text KNAM "Child:"
pages
  page MAIN
    ask NAME
  series KIDS
    page KIDP
      ask KNAM
body
  normal: Hello {NAME}.
  repeat KIDS
    normal: Child {KNAM}
  normal: End.
)";

// Each test starts from a compiled and loaded template whose fragments already hold the starts and
// lengths of a composed text. It also keeps that text, whose length ReadPreviewState checks the
// tables against.
class PreviewStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The template source is compiled in memory with default options; a failed compile stops
        // the test with the compiler's message.
        const auto r = authoring::CompileTemplate(kSource, authoring::CompileOptions{});
        ASSERT_TRUE(r.ok()) << r.message;
        // The compiled bytes are read back as a compound file, the form LoadTemplate reads from.
        auto file = CompoundFile::fromBytes(Bytes(r.bytes.begin(), r.bytes.end()));
        t = LoadTemplate(file->root());
        // The answer store must be open on its storage before any answer is stored through
        // answers.
        ASSERT_EQ(store.OpenStore(storage->root()), kStoreOk);
        // Instances 0, 1 and 2 each get a KIDS answer and a child's name. SizeRepeatInstances then
        // sizes the repeat from the stored answers, and composing fills every fragment's tables.
        for (std::uint16_t k = 0; k < 3; ++k) {
            answers.StoreAnswer(AnswerValue::word(1), makeToken("KIDS"), k);
            answers.StoreAnswer(AnswerValue::text("kid"), makeToken("KNAM"), k);
        }
        SizeRepeatInstances(*t, answers);
        text = ComposeDocument(*t, answers, {}).text;
    }
    // Flattens the tables in tree order, each fragment's starts then its lengths, so two snapshots
    // compare with one equality and any changed entry shows.
    std::vector<std::vector<std::int32_t>> tables() {
        std::vector<std::vector<std::int32_t>> out;
        for (CTleaf* n = t->info().body.FirstChild(); n; n = NextInTree(&t->info().body, n))
            if (auto* f = dynamic_cast<CcsiFragment*>(n)) {
                out.push_back(f->starts);
                out.push_back(f->lengths);
            }
        return out;
    }
    // SetUp replaces this template, so running SetUp again starts from a freshly loaded one.
    std::unique_ptr<Template> t;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    // answers is built from store, so store must be declared above it: members are constructed in
    // declaration order.
    DocumentAnswers answers{store};
    std::string text;
};

// The tables are overwritten after writing, so the read passes only if it puts every saved start
// and length back.
TEST_F(PreviewStateTest, RoundTripsTheTables) {
    auto file = CompoundFile::createInMemory();
    // The third margin given, 1080, is the one that comes back as right.
    WritePreviewState({1440, 1440, 1080, 720}, *t, file->root());
    const auto before = tables();
    // Every fragment is cut to a single zero start and zero length, a state that matches no
    // composed text.
    for (CTleaf* n = t->info().body.FirstChild(); n; n = NextInTree(&t->info().body, n))
        if (auto* f = dynamic_cast<CcsiFragment*>(n))
            f->starts.assign(1, 0), f->lengths.assign(1, 0);
    // text.size() is the length of the composed text the saved tables must describe.
    const auto margins = ReadPreviewState(*t, text.size(), file->root(), true);
    ASSERT_TRUE(margins);
    EXPECT_EQ(margins->right, 1080);
    EXPECT_EQ(tables(), before);
}

// Each case writes the stream from tables that no longer fit, or reads with a wrong text length.
// The read must throw, and must change no table before throwing.
TEST_F(PreviewStateTest, RefusesTablesThatDoNotFitTheTemplateOrTheText) {
    const struct {
        const char* what;
        std::function<void(std::vector<CcsiFragment*>&)> damage;
        // A nonzero textLength is used in place of the composed text's length. The first three
        // cases pass 0 and damage a table; the last two leave the tables alone and give a length
        // that is too short or too long.
        std::size_t textLength;
    } cases[] = {
        {"a start that does not follow the text before it", [](auto& f) { f[1]->starts[0] += 1; },
         0},
        {"a negative length", [](auto& f) { f.back()->lengths[0] = -5; }, 0},
        {"one fragment of a section with an instance fewer",
         [](auto& f) { f[3]->starts.pop_back(), f[3]->lengths.pop_back(); }, 0},
        {"tables longer than the text", [](auto&) {}, 10},
        {"tables shorter than the text", [](auto&) {}, 100000},
    };
    // Moving the second fragment's first start by one leaves a gap after the fragment before it. A
    // negative length, and one fragment dropping its last instance entry, are the other table
    // damages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again on each pass, so every case damages a freshly composed template instead
        // of adding to the previous case's damage.
        SetUp();
        std::vector<CcsiFragment*> fragments;
        for (CTleaf* n = t->info().body.FirstChild(); n; n = NextInTree(&t->info().body, n))
            if (auto* f = dynamic_cast<CcsiFragment*>(n)) fragments.push_back(f);
        c.damage(fragments);
        auto file = CompoundFile::createInMemory();
        // The stream is written from the damaged tables, so the damage is what the reader finds.
        WritePreviewState({}, *t, file->root());
        // The snapshot is of the damaged tables. After the failed read they must be exactly these,
        // which shows the reader checked everything before changing any table.
        const auto before = tables();
        EXPECT_THROW(
            ReadPreviewState(*t, c.textLength ? c.textLength : text.size(), file->root(), true),
            DamagedDocumentError);
        EXPECT_EQ(tables(), before) << "nothing changed";
    }
}

} // namespace
} // namespace lawcrate
