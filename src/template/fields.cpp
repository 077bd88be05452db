/*
 * Streams a template's field tree and ties fields to the body and to each other. Each field
 * streams its children before its own words, and entry and control fields refer to body fragments
 * and pooled strings by index-map number. Links between choices and between address fields may
 * point forward, so they load as raw numbers; CcsiFields resolves them once every field exists,
 * then checks that they form closed rings. The token helpers pack up to four characters into a
 * little-endian dword.
 */
#include "template/fields.h"

#include <unordered_map>

#include "template/doc_info.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CcsiFieldToken, "CcsiFieldToken", CTleaf, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiFields, "CcsiFields", CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiField, "CcsiField", CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiEntryField, "CcsiEntryField", CcsiField, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiPiEntryField, "CcsiPiEntryField", CcsiEntryField, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiControlField, "CcsiControlField", CcsiField, 0)

std::uint32_t tokenFromText(const std::string& text) {
    std::uint32_t token = 0;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        token |= std::uint32_t(std::uint8_t(text[i])) << (8 * i);
    return token;
}

std::string tokenText(std::uint32_t token) {
    // Always four characters long, so tokenText(0x4241) is "AB" followed by two zero bytes, not
    // "AB".
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((token >> (8 * i)) & 0xFF);
    return s;
}

bool isTextKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Text4:
    case FieldKind::Telephone:
    case FieldKind::PickList:
    case FieldKind::SocialSecurity:
    case FieldKind::Text8:
    case FieldKind::TextLikePrevious:
    case FieldKind::NineDigit:
        return true;
    default:
        return false;
    }
}

bool isNumberKind(FieldKind kind) {
    return kind == FieldKind::Number || kind == FieldKind::Percentage;
}

bool isMaskedKind(FieldKind kind) {
    return kind == FieldKind::Telephone || kind == FieldKind::SocialSecurity ||
           kind == FieldKind::NineDigit;
}

bool isChoiceKind(FieldKind kind) {
    return kind == FieldKind::Choice || kind == FieldKind::ChoiceGroup;
}

bool isControlKind(FieldKind kind) {
    return kind == FieldKind::CheckBox || kind == FieldKind::Choice ||
           kind == FieldKind::ChoiceGroup || kind == FieldKind::RepeatGroup;
}

namespace {
[[noreturn]] void badLink(const std::string& what) {
    throw ArchiveError(ArchiveCause::BadClass, what);
}

// A ring is sound when every field that links somewhere links to a field
// that links on, and no field is linked to twice: the links then form
// closed rings, and every walk comes back to where it started.
template <class Field>
void checkRings(const std::vector<Field*>& fields, Field* Field::*link, const char* what) {
    // Only fields that link somewhere are valid targets; each starts with no incoming links.
    std::unordered_map<const Field*, int> linkedTo;
    for (Field* f : fields)
        if (f->*link) linkedTo.emplace(f, 0);
    for (Field* f : fields) {
        Field* target = f->*link;
        if (!target) continue;
        auto it = linkedTo.find(target);
        // With A to B and B to A, both counts reach 1 and pass. With A to B and B linking nowhere,
        // B is no target and the load fails. With A and C both to B, B's count reaches 2 and the
        // load fails.
        if (it == linkedTo.end() || ++it->second > 1)
            throw ArchiveError(ArchiveCause::BadIndex,
                               std::string("a ring of ") + what + " does not close");
    }
}
} // namespace

void CcsiFieldToken::Serialize(Archive& ar) {
    serializeDword(ar, value);
}

CcsiFields::CcsiFields() {
    setChildClass(&CcsiField::classInfo);
}

void CcsiFields::Serialize(Archive& ar) {
    CcsiDocInfo* info = docInfoOf(ar);
    if (!info) {
        serializeNode(ar);
        return;
    }
    TemplateIndexMaps& maps = info->indexMaps;
    ScopedIndexMap bodyMap(maps.body);
    ScopedIndexMap fieldMap(maps.fields);
    // The body map is built from the body as it stands, and the field map is built before storing
    // so fields can write each other's numbers.
    bodyMap.build(info->body);
    if (ar.IsStoring()) fieldMap.build(*this);
    serializeNode(ar);
    if (ar.IsStoring()) return;

    // On loading, the field map can only be built once all children exist; only then are the
    // stored link numbers resolved.
    fieldMap.build(*this);
    std::vector<CcsiControlField*> choices;
    std::vector<CcsiPiEntryField*> addressFields;
    for (CTleaf* node = FirstChild(); node; node = NextInTree(this, node)) {
        auto* control = dynamic_cast<CcsiControlField*>(node);
        if (control && control->fieldKind() == FieldKind::Choice) {
            CTleaf* target = maps.fields->objectAt(control->storedNextChoice);
            control->nextChoice = dynamic_cast<CcsiControlField*>(target);
            // A number that names nothing leaves the link null without error; one that names a
            // field of another kind fails.
            if (target && (!control->nextChoice || control->nextChoice->kind != control->kind))
                badLink("a choice is linked to a field that is not a choice");
            choices.push_back(control);
        } else if (auto* pi = dynamic_cast<CcsiPiEntryField*>(node)) {
            CTleaf* target = maps.fields->objectAt(pi->storedNext_);
            pi->nextInGroup = dynamic_cast<CcsiPiEntryField*>(target);
            if (target && !pi->nextInGroup)
                badLink("an address field is linked to a field that is not an address field");
            addressFields.push_back(pi);
        }
    }
    checkRings(choices, &CcsiControlField::nextChoice, "choices");
    checkRings(addressFields, &CcsiPiEntryField::nextInGroup, "address fields");
}

CcsiField::CcsiField() {
    setChildClass(&CcsiField::classInfo);
}

void CcsiField::Serialize(Archive& ar) {
    // Children stream before the field's own words, so a parent's values follow its whole subtree
    // in the stream.
    serializeNode(ar);
    serializeWord(ar, helpContext);
    serializeWord(ar, flags);
    serializeWord(ar, kind);
    serializeWord(ar, nodeIndex);
    serializeWord(ar, repeating);
    serializeDword(ar, profileItem);
    fieldToken.Serialize(ar);
}

CcsiField* CcsiField::ParentField() const {
    return dynamic_cast<CcsiField*>(parent());
}

CcsiField* CcsiField::EnclosingRepeatGroup() const {
    // Walks up field parents only; the first RepeatGroup above wins, and a field whose parent is
    // no field has none.
    for (CcsiField* f = ParentField(); f; f = f->ParentField())
        if (f->fieldKind() == FieldKind::RepeatGroup) return f;
    return nullptr;
}

void CcsiEntryField::Serialize(Archive& ar) {
    CcsiField::Serialize(ar);
    const auto& bodyMap = indexMapOf(ar, &TemplateIndexMaps::body);
    const auto& stringMap = indexMapOf(ar, &TemplateIndexMaps::strings);
    if (ar.IsLoading()) {
        CTleaf* shown = lookUp(bodyMap, ar.readWord());
        shownFragment = dynamic_cast<CcsiEntryFragment*>(shown);
        if (shown && !shownFragment) badLink("an entry field shows a body part that is no entry");
        // The fragment gets a back-pointer to the field that fills it.
        if (shownFragment) shownFragment->shownField = this;

        // The string map comes from the root record's stream, which must already have run for a
        // number to resolve.
        defaultText_.reset(dynamic_cast<CcsiString*>(lookUp(stringMap, ar.readWord())));
    } else {
        ar.writeWord(numberOf(bodyMap, shownFragment));
        ar.writeWord(numberOf(stringMap, defaultText_.get()));
    }
    serializeWord(ar, width);
    serializeWord(ar, decimalsOrList);
    serializeWord(ar, reservedEntryValue);
}

void CcsiPiEntryField::Serialize(Archive& ar) {
    CcsiEntryField::Serialize(ar);
    if (ar.IsLoading())
        storedNext_ = ar.readWord();
    else
        ar.writeWord(numberOf(indexMapOf(ar, &TemplateIndexMaps::fields), nextInGroup));
    serializeWord(ar, addressProperty);
}

void CcsiControlField::Serialize(Archive& ar) {
    CcsiField::Serialize(ar);
    serializeWord(ar, defaultWord);
    const auto& bodyMap = indexMapOf(ar, &TemplateIndexMaps::body);
    if (ar.IsLoading()) {
        // Body numbers resolve at once against the body map built in CcsiFields::Serialize.
        firstGoverned = lookUp(bodyMap, ar.readWord());
        lastGoverned = lookUp(bodyMap, ar.readWord());
        storedNextChoice = ar.readWord();
        CcsiDocInfo* info = docInfoOf(ar);
        // With no root record, the range collapses to its first fragment.
        markGovernedFragments(info ? &info->body : nullptr);
    } else {
        ar.writeWord(numberOf(bodyMap, firstGoverned));
        ar.writeWord(numberOf(bodyMap, lastGoverned));
        if (fieldKind() == FieldKind::Choice)
            ar.writeWord(numberOf(indexMapOf(ar, &TemplateIndexMaps::fields), nextChoice));
        else
            ar.writeWord(storedNextChoice);
    }
}

// A fragment belongs to the first control field, in load order, whose range
// covers it. A range whose end lies before its start runs to the end of the body.
void CcsiControlField::markGovernedFragments(const CcsiScreens* body) {
    auto claim = [this](CTleaf* node) {
        if (auto* fragment = dynamic_cast<CcsiFragment*>(node);
            fragment && !fragment->governingField)
            fragment->governingField = this;
    };
    if (!firstGoverned) return;
    claim(firstGoverned);
    // With no last fragment, or a last equal to the first, only the first is claimed.
    if (!lastGoverned || lastGoverned == firstGoverned || !body) return;
    for (CTleaf* node = NextInTree(body, firstGoverned); node; node = NextInTree(body, node)) {
        claim(node);
        if (node == lastGoverned) break;
    }
}

} // namespace lawcrate
