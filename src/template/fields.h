#pragma once
// The fields of a template: one answer each. Groups hold the fields that
// matter only when the group is on; a repeat group holds the fields asked
// once per repetition.

#include <array>
#include <cstdint>
#include <string>

#include "store/tree.h"
#include "template/body.h"
#include "template/styles.h"

namespace lawcrate {

// A field token: four ASCII characters, the first in the lowest byte.
constexpr std::uint32_t makeToken(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) | (std::uint32_t(std::uint8_t(s[1])) << 8) |
           (std::uint32_t(std::uint8_t(s[2])) << 16) | (std::uint32_t(std::uint8_t(s[3])) << 24);
}
std::uint32_t tokenFromText(const std::string& text); // first four characters
std::string tokenText(std::uint32_t token);           // four characters

enum class FieldKind : std::uint16_t {
    Text = 0,
    Date = 1,
    Number = 2,
    Percentage = 3,
    Text4 = 4,
    Telephone = 5,
    PickList = 6,
    SocialSecurity = 7,
    Text8 = 8,
    CheckBox = 9,
    Choice = 10,
    TextLikePrevious = 11,
    NineDigit = 12,
    ChoiceGroup = 13,
    RepeatGroup = 14,
};

// Kinds by the answer they hold and the control that asks them.
// Text answers: plain, masked and pick-list entries.
bool isTextKind(FieldKind kind);
// Number answers: amounts and percentages.
bool isNumberKind(FieldKind kind);
// Text entries typed through a mask (telephone, social security, nine digits).
bool isMaskedKind(FieldKind kind);
// A choice or a group of choices: one of several is selected.
bool isChoiceKind(FieldKind kind);
// The control fields (check box, choice, choice group, repeat group): they
// govern body text and hold a word answer.
bool isControlKind(FieldKind kind);

class CcsiFieldToken : public CTleaf {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override; // the DWORD alone, no version word
    std::uint32_t value = 0;
};

// The root of the fields tree, the top object of the "Fields Stream".
class CcsiFields : public CTnode {
    LAWCRATE_PERSISTENT()
  public:
    CcsiFields();
    void Serialize(Archive& ar) override;
};

class CcsiField : public CTnode {
    LAWCRATE_PERSISTENT()
  public:
    enum Flags : std::uint16_t {
        JustifyMask = 0x0007,
        ListOnly = 0x0020,
        MultiLine = 0x0080,
        Money = 0x0400,
        // The field is part of the letter writer's or of a recipient's
        // address, which the envelope after printing is addressed from.
        WriterAddress = 0x0800,
        RecipientAddress = 0x1000,
    };

    CcsiField();
    void Serialize(Archive& ar) override;

    std::uint32_t token() const { return fieldToken.value; }
    FieldKind fieldKind() const { return static_cast<FieldKind>(kind); }
    // The enclosing field, or null at the top of the tree.
    CcsiField* ParentField() const;
    // The nearest enclosing repeat group, or null.
    CcsiField* EnclosingRepeatGroup() const;

    std::uint16_t helpContext = 0;
    std::uint16_t flags = 0;
    std::uint16_t kind = 0;
    std::uint16_t nodeIndex = 0;
    std::uint32_t repeating = 0;
    std::int32_t profileItem = -1;
    CcsiFieldToken fieldToken;
};

class CcsiEntryField : public CcsiField {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;

    // The pooled default text, the private empty one until set, or null.
    CcsiString* GetDefaultText() const { return defaultText_.get(); }
    void SetDefaultText(CcsiString* text) { defaultText_.reset(text); }

    CcsiEntryFragment* shownFragment = nullptr;
    std::uint16_t width = 0;
    std::uint16_t decimalsOrList = 0;
    std::uint16_t reservedEntryValue = 0;

  private:
    CountedRef<CcsiString> defaultText_{new CcsiString};
};

class CcsiPiEntryField : public CcsiEntryField {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;

    CcsiPiEntryField* nextInGroup = nullptr; // the address group's ring
    std::uint16_t addressProperty = 0;

  private:
    friend class CcsiFields;
    std::uint16_t storedNext_ = 0; // until the whole tree is read
};

class CcsiControlField : public CcsiField {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;

    std::uint16_t defaultWord = 0;
    CTleaf* firstGoverned = nullptr;
    CTleaf* lastGoverned = nullptr;
    // A choice: the next choice of the ring. Other kinds keep the stored value.
    CcsiControlField* nextChoice = nullptr;
    std::uint16_t storedNextChoice = 0;
    std::array<std::uint8_t, 8> workingData{};

  private:
    void markGovernedFragments(const CcsiScreens* body);
};

} // namespace lawcrate
