#pragma once
// Question templates: everything a screen of the interview shows that is not
// an answer, stored by name.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/tree.h"

namespace lawcrate {

class CAtoken : public Persistent {
    LAWCRATE_PERSISTENT()
  public:
    CAtoken() : chars_{'A', 'A', 'A', 'A'} {}
    void Serialize(Archive& ar) override;

    std::string text() const { return std::string(chars_.begin(), chars_.end()); }
    void setText(const std::string& s);
    // Upper case, and clamped to the letters A to Z, as it is stored.
    void normalize();

  private:
    std::array<char, 4> chars_;
};

// The question code of a screen; the document's bookmarks are keyed by it.
class CIvqToken : public CAtoken {
    LAWCRATE_PERSISTENT()
};

class CIVQTemplate : public CStorageItem {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;
    bool IsEqual(const CStorageItem& other) const override;
    std::unique_ptr<CStorageItem> Clone() const override;

    std::vector<std::string> hints;
    std::string screenLayout;
    std::string questionText;
    std::string reservedA;
    std::string reservedB; // present from version 1
    std::string reservedC;
    CIvqToken questionCode;
    std::uint32_t guideCategory = 0;
    std::uint32_t guideSection = 0;
    std::uint32_t guideTopic = 0;
    std::uint32_t guideQnAId = 0;
    std::uint32_t expertTopic = 0;
};

class CcsiIVQTemplates : public Persistent {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;

    const CIVQTemplate* FindQuestionTemplate(const std::string& name) const;
    void set(const std::string& name, std::unique_ptr<CIVQTemplate> t) {
        map_[name] = std::move(t);
    }
    const std::map<std::string, std::unique_ptr<CIVQTemplate>>& templates() const { return map_; }

  private:
    std::map<std::string, std::unique_ptr<CIVQTemplate>> map_;
};

} // namespace lawcrate
