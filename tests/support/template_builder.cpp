/*
 * Builds a CcsiDocInfo tree in memory. The builder owns the info; each add method appends a new
 * node under its pool or parent and sets the fields tests need, and release() hands the whole tree
 * to the caller. Styles are passed by pointer to paragraphs and fragments, so they must be added
 * first. buildEveryClassTemplate fills every class and link kind and lays out a small rule base
 * image by hand, while buildSyntheticTemplate makes a large plain template of a chosen size.
 */
#include "support/template_builder.h"

namespace lawcrate::testing {

// Margins start at one inch on every side: 1.0 inches left and right, and 72 points top and
// bottom.
TemplateBuilder::TemplateBuilder() : info_(std::make_unique<CcsiDocInfo>()) {
    info_->title = "Example";
    info_->leftMargin = info_->rightMargin = Measurement::fromFloat(1.0f, Measurement::Inches);
    info_->topMargin = info_->bottomMargin = Measurement::fromPoints(72);
}

// Moves a new default-built T into parent's children and casts the pointer that AppendChild
// returns back to T.
template <class T> T* TemplateBuilder::append(CTnode* parent) {
    return static_cast<T*>(parent->AppendChild(std::make_unique<T>()));
}

// Weight 700 is bold and 400 normal, the usual font weight values; height is stored as given,
// which is 120 in the callers here.
CcsiCharStyle* TemplateBuilder::addCharStyle(const std::string& face, int tenthsOfPoint,
                                             bool bold) {
    auto* s = append<CcsiCharStyle>(&info_->charStylePool);
    s->setFaceName(face);
    s->font.height = tenthsOfPoint;
    s->font.weight = bold ? 700 : 400;
    return s;
}

// Each new paragraph style carries a default character style of Times New Roman at height 120,
// matching the plain style that the templates below add.
CcsiParaStyle* TemplateBuilder::addParaStyle(std::uint32_t alignment) {
    auto* s = append<CcsiParaStyle>(&info_->paraStylePool);
    s->alignment = alignment;
    s->defaultCharStyle.setFaceName("Times New Roman");
    s->defaultCharStyle.font.height = 120;
    return s;
}

CcsiString* TemplateBuilder::addString(const std::string& text) {
    auto* s = append<CcsiString>(&info_->stringPool);
    s->text = text;
    return s;
}

CcsiSection* TemplateBuilder::addSection(bool repeatable) {
    auto* s = append<CcsiSection>(&info_->body);
    s->repeatable = repeatable ? 1 : 0;
    return s;
}

CcsiParagraph* TemplateBuilder::addParagraph(CcsiSection* section, CcsiParaStyle* style) {
    auto* p = append<CcsiParagraph>(section);
    p->SetStyle(style);
    return p;
}

CcsiTextFragment* TemplateBuilder::addText(CcsiParagraph* p, const std::string& text,
                                           CcsiCharStyle* style) {
    auto* f = append<CcsiTextFragment>(p);
    f->SetStyle(style);
    f->text = text;
    return f;
}

CcsiTabFragment* TemplateBuilder::addTabs(CcsiParagraph* p, std::uint16_t count,
                                          CcsiCharStyle* style) {
    auto* f = append<CcsiTabFragment>(p);
    f->SetStyle(style);
    f->tabCount = count;
    return f;
}

CcsiEntryFragment* TemplateBuilder::addEntry(CcsiParagraph* p, CcsiCharStyle* style) {
    auto* f = append<CcsiEntryFragment>(p);
    f->SetStyle(style);
    f->questionLink = 1;
    return f;
}

CcsiOleFragment* TemplateBuilder::addObject(CcsiParagraph* p, CcsiCharStyle* style) {
    auto* f = append<CcsiOleFragment>(p);
    f->SetStyle(style);
    return f;
}

namespace {
// The array type requires four characters plus the terminating NUL; the kind is stored as its
// numeric value.
void setCommon(CcsiField* f, const char (&token)[5], FieldKind kind) {
    f->fieldToken.value = makeToken(token);
    f->kind = static_cast<std::uint16_t>(kind);
}
} // namespace

// A null parent puts the field at the top of the field tree. The field and its shown fragment are
// linked both ways. Width starts at 20, and the field has no default text until SetDefaultText is
// called.
CcsiEntryField* TemplateBuilder::addEntryField(CTnode* parent, const char (&token)[5],
                                               FieldKind kind, CcsiEntryFragment* shown) {
    auto* f = append<CcsiEntryField>(parent ? parent : &info_->fields);
    setCommon(f, token, kind);
    f->width = 20;
    f->SetDefaultText(nullptr);
    f->shownFragment = shown;
    if (shown) shown->shownField = f;
    return f;
}

CcsiPiEntryField* TemplateBuilder::addAddressField(CTnode* parent, const char (&token)[5],
                                                   std::uint16_t property,
                                                   CcsiEntryFragment* shown) {
    auto* f = append<CcsiPiEntryField>(parent ? parent : &info_->fields);
    setCommon(f, token, FieldKind::Text);
    f->addressProperty = property;
    f->SetDefaultText(nullptr);
    f->shownFragment = shown;
    if (shown) shown->shownField = f;
    return f;
}

// first and last name the fragments the control governs; both stay null for controls that govern
// no text, such as the choice group below.
CcsiControlField* TemplateBuilder::addControlField(CTnode* parent, const char (&token)[5],
                                                   FieldKind kind, CTleaf* first, CTleaf* last) {
    auto* f = append<CcsiControlField>(parent ? parent : &info_->fields);
    setCommon(f, token, kind);
    f->firstGoverned = first;
    f->lastGoverned = last;
    return f;
}

// The template is stored by name, and the pointer returned refers to the one the info now holds.
CIVQTemplate* TemplateBuilder::addQuestionTemplate(const std::string& name,
                                                   const std::string& question) {
    auto t = std::make_unique<CIVQTemplate>();
    t->questionText = question;
    auto* raw = t.get();
    info_->questionTemplates.set(name, std::move(t));
    return raw;
}

CExternalMethod* TemplateBuilder::addExternalMethod(std::uint32_t number, const std::string& name) {
    auto* m = append<CExternalMethod>(&info_->externalMethods);
    m->methodNumber = number;
    m->methodName = name;
    return m;
}

// Lists are kept under key, and fields refer to one by that number, as STAT does with 7 below.
CStringList* TemplateBuilder::addPickList(std::uint16_t key,
                                          std::initializer_list<std::string> entries) {
    auto list = std::make_unique<CStringList>();
    list->entries = entries;
    auto* raw = list.get();
    info_->pickLists.set(key, std::move(list));
    return raw;
}

std::unique_ptr<CcsiDocInfo> buildEveryClassTemplate() {
    TemplateBuilder b;
    CcsiDocInfo& info = b.info();
    info.title = "Promissory Note";
    info.variantName = "Simple";
    info.description = "A note for a loan between private persons.";
    info.helpFile = "NOTE.HLP";
    info.searchKeywords = "loan money interest";
    info.catalogKind = 3;
    info.signingHelpContext = 17;
    info.interviewMode = 1;
    info.templateDate = 0x01D9'0000'1234'5678ull;

    CcsiCharStyle* plain = b.addCharStyle("Times New Roman", 120);
    CcsiCharStyle* bold = b.addCharStyle("Arial", 140, true);
    bold->collapseWhenEmpty = 1;
    bold->dictionaryLinkId = 42;
    CcsiParaStyle* body = b.addParaStyle();
    CcsiParaStyle* heading = b.addParaStyle(CcsiParaStyle::Centred);
    heading->indentMode = CcsiParaStyle::Hanging;
    heading->indentAmount = Measurement::fromFloat(0.5f, Measurement::Inches);
    for (float inches : {1.0f, 2.5f}) {
        auto tab = std::make_unique<CTab>();
        tab->position = Measurement::fromFloat(inches, Measurement::Inches);
        heading->tabList.tabs.push_back(std::move(tab));
    }
    CcsiString* defaultAmount = b.addString("1000");
    CcsiString* today = b.addString("TODAY");

    // Section 1 holds a centred title and a paragraph with one fragment of each kind, ending in a
    // bare base-class fragment. Section 2 is repeatable and holds the cosigner entries.
    CcsiSection* s1 = b.addSection();
    CcsiParagraph* title = b.addParagraph(s1, heading);
    b.addText(title, "PROMISSORY NOTE", bold);
    CcsiParagraph* p1 = b.addParagraph(s1, body);
    b.addText(p1, "For value received, ", plain);
    CcsiEntryFragment* borrower = b.addEntry(p1, bold);
    b.addTabs(p1, 2, plain);
    CcsiEntryFragment* amount = b.addEntry(p1, plain);
    CcsiTextFragment* interest = b.addText(p1, " with interest", plain);
    CcsiTextFragment* monthly = b.addText(p1, " monthly", plain);
    CcsiTextFragment* yearly = b.addText(p1, " yearly", plain);
    b.addObject(p1, plain);
    static_cast<CcsiFragment*>(p1->AppendChild(std::make_unique<CcsiFragment>()))->SetStyle(plain);
    CcsiSection* s2 = b.addSection(true);
    CcsiParagraph* p2 = b.addParagraph(s2, body);
    CcsiEntryFragment* cosigner = b.addEntry(p2, plain);
    CcsiEntryFragment* street = b.addEntry(p2, plain);
    CcsiEntryFragment* date = b.addEntry(p2, plain);

    CcsiEntryField* name = b.addEntryField(nullptr, "BNAM", FieldKind::Text, borrower);
    name->helpContext = 12;
    name->profileItem = 5;
    CcsiEntryField* amt = b.addEntryField(nullptr, "AMNT", FieldKind::Number, amount);
    amt->decimalsOrList = 2;
    amt->SetDefaultText(defaultAmount);
    CcsiEntryField* dated = b.addEntryField(nullptr, "DATE", FieldKind::Date, date);
    dated->SetDefaultText(today);
    CcsiEntryField* state = b.addEntryField(nullptr, "STAT", FieldKind::PickList);
    // 7 is the key of the first pick list added below.
    state->decimalsOrList = 7;
    state->flags = CcsiField::ListOnly;
    CcsiControlField* hasInterest =
        b.addControlField(nullptr, "INTR", FieldKind::CheckBox, interest, interest);
    hasInterest->defaultWord = 1;
    CcsiControlField* period = b.addControlField(hasInterest, "PERI", FieldKind::ChoiceGroup);
    CcsiControlField* a = b.addControlField(period, "PMON", FieldKind::Choice, monthly, monthly);
    CcsiControlField* c2 = b.addControlField(period, "PYEA", FieldKind::Choice, yearly, yearly);
    CcsiControlField* c3 = b.addControlField(period, "PNON", FieldKind::Choice);
    // The choices form a ring, each pointing at the next and the last back at the first, and PMON
    // is the default.
    a->nextChoice = c2;
    c2->nextChoice = c3;
    c3->nextChoice = a;
    a->defaultWord = 1;
    CcsiControlField* cosigners =
        b.addControlField(nullptr, "COSG", FieldKind::RepeatGroup, cosigner, date);
    cosigners->storedNextChoice = 9; // kept as read for kinds other than 10
    auto* plainField =
        static_cast<CcsiField*>(info.fields.AppendChild(std::make_unique<CcsiField>()));
    plainField->fieldToken.value = makeToken("PLAN");
    CcsiPiEntryField* cname = b.addAddressField(cosigners, "CNAM", 0x3001, cosigner);
    CcsiPiEntryField* cstreet = b.addAddressField(cosigners, "CSTR", 0x3A29, street);
    // The two address fields point at each other, forming a ring of two, and both are marked
    // repeating.
    cname->nextInGroup = cstreet;
    cstreet->nextInGroup = cname;
    cname->repeating = cstreet->repeating = 1;

    CIVQTemplate* q = b.addQuestionTemplate("Borrower", "Who is borrowing the money?");
    q->hints = {"Type the borrower's full name.", "", "[HELP]"};
    q->screenLayout = "Name: @1";
    q->questionCode.setText("BORR");
    q->reservedB = "b";
    q->guideCategory = 1;
    q->guideSection = 2;
    q->guideTopic = 3;
    q->guideQnAId = 0xFFFE;
    q->expertTopic = 77;
    b.addQuestionTemplate("Amount", "[DIALOG]How much?")->questionCode.setText("AMNT");

    CExternalMethod* m = b.addExternalMethod(1, "PaymentAmnt");
    m->leadingArgument = "Note";
    m->argumentFields = {makeToken("AMNT"), makeToken("INTR")};
    b.addExternalMethod(2, "FirstPaymentDate");

    b.addPickList(7, {"Alabama", "Alaska", "Arizona"});
    b.addPickList(9, {});

    // Rule 0 sets STAT (node 1); screen 1 reads it and asks for BNAM (node 2).
    // Laid out as the assembler lays out an image: node table, entry table,
    // dependent lists, then each entry's inputs, outputs and program.
    state->nodeIndex = 1;
    name->nodeIndex = 2;
    // The image starts zero-filled with a 6-byte record per node (3 nodes, 18 bytes) and a 12-byte
    // record per entry (2 entries, 24 bytes). Everything after that is appended, and every word is
    // written low byte first.
    std::vector<std::uint8_t> image(6 * 3 + 12 * 2, 0);
    auto put = [&](std::size_t at, std::uint16_t w) {
        image[at] = w & 0xFF;
        image[at + 1] = w >> 8;
    };
    auto append = [&](std::initializer_list<std::uint16_t> words) {
        auto at = static_cast<std::uint16_t>(image.size());
        for (std::uint16_t w : words) {
            image.push_back(w & 0xFF);
            image.push_back(w >> 8);
        }
        return at;
    };
    // Each program begins with the text push named in the comments below, then its NUL-ended text,
    // then the given bytes; code returns the program's start offset.
    auto code = [&](std::initializer_list<std::uint8_t> bytes, const std::string& text) {
        auto at = static_cast<std::uint16_t>(image.size());
        image.push_back(3); // PUSHS
        image.insert(image.end(), text.begin(), text.end());
        image.push_back(0);
        image.insert(image.end(), bytes);
        return at;
    };
    // Node 0 is read by entry 0, node 1 by entry 1, and node 2 by none. A node record holds 1 at
    // byte 2 when it has a dependent, and the list offset at byte 4. Node 0's list lands at 42 and
    // node 1's at 44; node 2, with no list, points at 46, where the next data starts.
    const std::uint16_t dependents[3][2] = {{1, 0}, {1, 1}, {0, 0}};
    for (std::uint16_t node = 0; node < 3; ++node) {
        put(6 * node + 2, dependents[node][0]);
        put(6 * node + 4,
            dependents[node][0] ? append({dependents[node][1]}) : std::uint16_t(image.size()));
    }
    // An entry record at 18 + 12 × index holds the program offset at +2, a 1 at +4 and +8, and the
    // input and output list offsets at +6 and +10. Entry 0 sits at 18, with its input at 46, its
    // output at 48 and its program from 50; entry 1 sits at 30.
    auto entry = [&](std::size_t index, std::uint16_t input, std::uint16_t output,
                     std::initializer_list<std::uint8_t> bytes, const std::string& text) {
        std::size_t at = 18 + 12 * index;
        put(at + 4, 1);
        put(at + 6, append({input}));
        put(at + 8, 1);
        put(at + 10, append({output}));
        put(at + 2, code(bytes, text));
    };
    entry(0, 0, 1, {4, 3, 0, 58, 6}, "monthly");           // PUSHF STAT, SET, END
    entry(1, 1, 2, {4, 0, 0, 1, 1, 0, 51, 6}, "Borrower"); // PUSHF BNAM, PUSHW 1, PAGE, END
    info.ruleBase.set(std::move(image), 3, 1, 1);
    return b.release();
}

// Each paragraph takes up to three entry fragments until there are as many as fields. With 10
// fields and 2 paragraphs, 6 fragments are made, and fields 6 to 9 are shown nowhere.
std::unique_ptr<CcsiDocInfo> buildSyntheticTemplate(int fields, int paragraphs) {
    TemplateBuilder b;
    CcsiCharStyle* plain = b.addCharStyle("Times New Roman", 120);
    CcsiParaStyle* body = b.addParaStyle();
    CcsiString* defaultText = b.addString("default");
    CcsiSection* section = b.addSection();
    std::vector<CcsiEntryFragment*> entries;
    for (int p = 0; p < paragraphs; ++p) {
        CcsiParagraph* para = b.addParagraph(section, body);
        b.addText(para, "The party of the first part agrees that ", plain);
        for (int k = 0; k < 3 && int(entries.size()) < fields; ++k) {
            entries.push_back(b.addEntry(para, plain));
            b.addText(para, " and ", plain);
        }
    }
    for (int i = 0; i < fields; ++i) {
        char token[5];
        // Tokens are a letter for i / 4096 followed by three hex digits of the low 12 bits, so i =
        // 10 gives A00A and i = 4097 gives B001.
        std::snprintf(token, sizeof token, "F%03X", i & 0xFFF);
        token[0] = static_cast<char>('A' + i / 4096);
        CcsiEntryFragment* shown = i < int(entries.size()) ? entries[i] : nullptr;
        CcsiEntryField* f = b.addEntryField(nullptr, "XXXX", FieldKind::Text, shown);
        f->fieldToken.value = tokenFromText(token);
        f->SetDefaultText(defaultText);
    }
    return b.release();
}

} // namespace lawcrate::testing
