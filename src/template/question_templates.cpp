/*
 * Persists question templates by name. CcsiIVQTemplates stores a count, then a name and a
 * CIVQTemplate object for each; each template stores its storage-item header, hints, question
 * code, texts and guide numbers. The question code is a CAtoken: four characters packed into a
 * dword with the first character in the lowest byte.
 */
#include "template/question_templates.h"

#include "store/archive.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CAtoken, "CAtoken", Persistent, 0)
LAWCRATE_DEFINE_PERSISTENT(CIvqToken, "CIvqToken", CAtoken, 0)
LAWCRATE_DEFINE_PERSISTENT(CIVQTemplate, "CIVQTemplate", CStorageItem, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiIVQTemplates, "CcsiIVQTemplates", Persistent, 0)

void CAtoken::setText(const std::string& s) {
    for (std::size_t i = 0; i < 4; ++i)
        chars_[i] = i < s.size() ? s[i] : 'A';
}

void CAtoken::normalize() {
    for (char& c : chars_) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // After upper-casing, anything above 'Z', including bytes from 128 up, becomes 'Z', and
        // anything below 'A', such as digits, becomes 'A': "q7[x" is stored as "QAZX".
        if (static_cast<unsigned char>(c) > 'Z') c = 'Z';
        if (static_cast<unsigned char>(c) < 'A') c = 'A';
    }
}

void CAtoken::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        // Loaded characters are kept as stored, without normalizing.
        std::uint32_t v = ar.readDword();
        for (int i = 0; i < 4; ++i)
            chars_[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    } else {
        // Storing changes the held characters too, not only the written dword.
        normalize();
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(chars_[i])) << (8 * i);
        ar.writeDword(v);
    }
}

void CIVQTemplate::Serialize(Archive& ar) {
    // Setting version 1 before the base writes the header makes every stored template declare
    // reservedB and reservedC, which storing always writes.
    if (ar.IsStoring()) setVersion(1);
    CStorageItem::Serialize(ar);
    if (ar.IsLoading()) {
        std::uint32_t n = ar.readCount(1);
        hints.clear();
        hints.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            hints.push_back(ar.readString());
        questionCode.Serialize(ar);
        questionText = ar.readString();
        reservedA = ar.readString();
        screenLayout = ar.readString();
        // Version 0 templates carry neither string, so both reads are skipped.
        if (version() != 0) {
            reservedB = ar.readString();
            reservedC = ar.readString();
        }
        expertTopic = ar.readDword();
        guideCategory = ar.readWord();
        guideSection = ar.readWord();
        guideTopic = ar.readWord();
        // Only the low 16 bits are kept, which undoes the sign extension used when storing: -1
        // read as 0xFFFFFFFF gives 0xFFFF.
        guideQnAId = ar.readDword() & 0xFFFF;
    } else {
        ar.writeCount(static_cast<std::uint32_t>(hints.size()));
        for (const auto& h : hints)
            ar.writeString(h);
        questionCode.Serialize(ar);
        ar.writeString(questionText);
        ar.writeString(reservedA);
        ar.writeString(screenLayout);
        ar.writeString(reservedB);
        ar.writeString(reservedC);
        ar.writeDword(expertTopic);
        // The three guide numbers are cut to 16 bits when stored.
        ar.writeWord(static_cast<std::uint16_t>(guideCategory));
        ar.writeWord(static_cast<std::uint16_t>(guideSection));
        ar.writeWord(static_cast<std::uint16_t>(guideTopic));
        // Stored sign-extended from its 16 bits.
        ar.writeLong(static_cast<std::int16_t>(guideQnAId & 0xFFFF));
    }
}

bool CIVQTemplate::IsEqual(const CStorageItem& other) const {
    auto* o = dynamic_cast<const CIVQTemplate*>(&other);
    return o && hints == o->hints && questionText == o->questionText && reservedA == o->reservedA &&
           reservedB == o->reservedB && reservedC == o->reservedC &&
           screenLayout == o->screenLayout && expertTopic == o->expertTopic &&
           guideCategory == o->guideCategory && guideSection == o->guideSection &&
           guideTopic == o->guideTopic && guideQnAId == o->guideQnAId;
}

std::unique_ptr<CStorageItem> CIVQTemplate::Clone() const {
    // A member-wise copy, questionCode included.
    return std::make_unique<CIVQTemplate>(*this);
}

const CIVQTemplate* CcsiIVQTemplates::FindQuestionTemplate(const std::string& name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it->second.get();
}

void CcsiIVQTemplates::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        map_.clear();
        std::uint32_t n = ar.readCount(3); // name prefix and reference
        for (std::uint32_t i = 0; i < n; ++i) {
            std::string name = ar.readString();
            auto t = ar.ReadOwned<CIVQTemplate>();
            if (!t) throw ArchiveError(ArchiveCause::BadClass, "null question template");
            map_[name] = std::move(t); // a later template under the same name wins
        }
    } else {
        ar.writeCount(static_cast<std::uint32_t>(map_.size()));
        // Written in ascending name order.
        for (const auto& [name, t] : map_) {
            ar.writeString(name);
            ar.WriteObject(t.get());
        }
    }
}

} // namespace lawcrate
