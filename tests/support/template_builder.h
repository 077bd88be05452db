#pragma once
// Builds template trees in code, through the same classes the loader fills,
// for tests, benchmarks and the bundled example.

#include <cstdint>
#include <memory>
#include <string>

#include "template/doc_info.h"

namespace lawcrate::testing {

class TemplateBuilder {
  public:
    TemplateBuilder();

    CcsiDocInfo& info() { return *info_; }
    std::unique_ptr<CcsiDocInfo> release() { return std::move(info_); }

    CcsiCharStyle* addCharStyle(const std::string& face, int tenthsOfPoint, bool bold = false);
    CcsiParaStyle* addParaStyle(std::uint32_t alignment = CcsiParaStyle::Left);
    CcsiString* addString(const std::string& text);

    CcsiSection* addSection(bool repeatable = false);
    CcsiParagraph* addParagraph(CcsiSection* section, CcsiParaStyle* style);
    CcsiTextFragment* addText(CcsiParagraph* p, const std::string& text, CcsiCharStyle* style);
    CcsiTabFragment* addTabs(CcsiParagraph* p, std::uint16_t count, CcsiCharStyle* style);
    CcsiEntryFragment* addEntry(CcsiParagraph* p, CcsiCharStyle* style);
    CcsiOleFragment* addObject(CcsiParagraph* p, CcsiCharStyle* style);

    // parent null: a top-level field.
    CcsiEntryField* addEntryField(CTnode* parent, const char (&token)[5], FieldKind kind,
                                  CcsiEntryFragment* shown = nullptr);
    CcsiPiEntryField* addAddressField(CTnode* parent, const char (&token)[5],
                                      std::uint16_t property, CcsiEntryFragment* shown = nullptr);
    CcsiControlField* addControlField(CTnode* parent, const char (&token)[5], FieldKind kind,
                                      CTleaf* first = nullptr, CTleaf* last = nullptr);

    CIVQTemplate* addQuestionTemplate(const std::string& name, const std::string& question);
    CExternalMethod* addExternalMethod(std::uint32_t number, const std::string& name);
    CStringList* addPickList(std::uint16_t key, std::initializer_list<std::string> entries);

  private:
    template <class T> T* append(CTnode* parent);
    std::unique_ptr<CcsiDocInfo> info_;
};

// A template holding at least one object of every class, with every link
// kind set (styles, default strings, shown and governed fragments, a ring of
// three choices, an address group, pick lists, external methods).
std::unique_ptr<CcsiDocInfo> buildEveryClassTemplate();

// A large, plain template: paragraphs of text and entry fragments, one entry
// field per field, for benchmarks.
std::unique_ptr<CcsiDocInfo> buildSyntheticTemplate(int fields, int paragraphs);

} // namespace lawcrate::testing
