#pragma once
// The root record of a template: document information, the three pools of
// shared items, and every tree of the template.

#include <cstdint>
#include <memory>
#include <string>

#include "store/tree.h"
#include "template/body.h"
#include "template/doc_info_context.h"
#include "template/external_methods.h"
#include "template/fields.h"
#include "template/measurement.h"
#include "template/pick_lists.h"
#include "template/question_templates.h"
#include "template/rule_base.h"
#include "template/styles.h"

namespace lawcrate {

class CcsiDocInfo : public CTleaf {
    LAWCRATE_PERSISTENT()
  public:
    static constexpr std::uint16_t kFormatVersion = 4;

    CcsiDocInfo();
    ~CcsiDocInfo() override;
    void Serialize(Archive& ar) override; // the "DocInfo Stream"
    // The stream's leading values, from the format version to the catalog
    // kind: what the document catalog reads without loading the template.
    void SerializeHeading(Archive& ar);

    std::uint16_t formatVersion = kFormatVersion;
    Measurement leftMargin, topMargin, rightMargin, bottomMargin;
    std::uint16_t catalogKind = 0; // reserved value A
    std::string reservedStringA;
    std::uint16_t reservedB = 0;
    std::uint16_t signingHelpContext = 0;
    std::uint16_t reservedC = 0;
    std::string title;
    std::string variantName; // reserved string B
    std::string reservedStringC;
    std::string description; // reserved string D
    std::string helpFile;
    std::string searchKeywords; // reserved string E
    std::uint32_t interviewMode = 0;
    std::uint32_t reservedD = 0;
    std::uint32_t reservedE = 0;
    std::uint64_t templateDate = 0; // FILETIME
    Measurement reservedMeasurement;

    // Declared so that destruction runs body, question templates, fields and
    // rule base first, then the maps, then the pools their objects refer to.
    CTstorage paraStylePool;
    CTstorage charStylePool;
    CTstorage stringPool;
    TemplateIndexMaps indexMaps;
    CTnode externalMethods;
    PickLists pickLists;
    RuleBase ruleBase;
    CcsiFields fields;
    CcsiIVQTemplates questionTemplates;
    CcsiScreens body;
};

} // namespace lawcrate
