#pragma once
// The body of a template: the text of the legal document with holes for the
// answers. Sections hold paragraphs, paragraphs hold fragments.

#include <cstdint>
#include <string>
#include <vector>

#include "store/tree.h"
#include "template/styles.h"

namespace lawcrate {

class CcsiField;
class CcsiEntryField;

// The body root, the top object of the "Screens Stream".
class CcsiScreens : public CTnode {
    LAWCRATE_PERSISTENT()
  public:
    CcsiScreens();
    void Serialize(Archive& ar) override;
};

class CcsiSection : public CTnode {
    LAWCRATE_PERSISTENT()
  public:
    CcsiSection();
    void Serialize(Archive& ar) override;

    // Instances of the section's text: the entries of the first fragment's
    // start table, 0 when the section has no fragment.
    std::size_t InstanceCount() const;

    std::uint32_t repeatable = 0;
    std::uint32_t workingValue = 0;
};

class CcsiParagraph : public CTnode {
    LAWCRATE_PERSISTENT()
  public:
    CcsiParagraph();
    void Serialize(Archive& ar) override;

    // The pooled style, or the private default until one is set; null when
    // a stored number named no style.
    CcsiParaStyle* GetStyle() const { return style_.get(); }
    void SetStyle(CcsiParaStyle* style) { style_.reset(style); }

  private:
    CountedRef<CcsiParaStyle> style_{new CcsiParaStyle};
};

class CcsiFragment : public CTleaf {
    LAWCRATE_PERSISTENT()
  public:
    enum Kind : std::uint32_t { Plain = 0, Text = 1, Tab = 2, Object = 3, FieldValue = 4 };

    CcsiFragment();
    void Serialize(Archive& ar) override;

    Kind kind() const { return kind_; }
    CcsiCharStyle* GetStyle() const { return style_.get(); }
    void SetStyle(CcsiCharStyle* style) { style_.reset(style); }

    // The control field whose answer decides whether the fragment appears;
    // set while the fields load.
    CcsiField* governingField = nullptr;

    // Where the fragment's text stands in the composed document, one entry
    // per section instance.
    std::vector<std::int32_t> starts{0};
    std::vector<std::int32_t> lengths{0};

  protected:
    explicit CcsiFragment(Kind kind);

  private:
    Kind kind_;
    CountedRef<CcsiCharStyle> style_{new CcsiCharStyle};
};

class CcsiTextFragment : public CcsiFragment {
    LAWCRATE_PERSISTENT()
  public:
    CcsiTextFragment() : CcsiFragment(Text) {}
    void Serialize(Archive& ar) override;
    std::string text; // Windows-1252
};

class CcsiTabFragment : public CcsiFragment {
    LAWCRATE_PERSISTENT()
  public:
    CcsiTabFragment() : CcsiFragment(Tab) {}
    void Serialize(Archive& ar) override;
    std::uint16_t tabCount = 0;
};

class CcsiEntryFragment : public CcsiFragment {
    LAWCRATE_PERSISTENT()
  public:
    CcsiEntryFragment() : CcsiFragment(FieldValue) {}
    void Serialize(Archive& ar) override;

    // The entry field whose value the fragment shows; set while the fields load.
    CcsiEntryField* shownField = nullptr;
    std::uint32_t questionLink = 0; // highlighted and clickable in the preview
    std::uint32_t workingValue = 0;
};

class CcsiOleFragment : public CcsiFragment {
    LAWCRATE_PERSISTENT()
  public:
    CcsiOleFragment() : CcsiFragment(Object) {}
};

} // namespace lawcrate
