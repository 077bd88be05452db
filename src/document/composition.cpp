/*
 * Builds the composed document from a template and its answers: an RTF string and, alongside it,
 * the plain text a text control holds. Composer walks each section of the template body once per
 * instance and writes each paragraph's fragments. It leaves out fragments whose governing fields
 * are off and hides runs of collapsing fragments that would show nothing. While writing, it
 * records in each fragment the start and length of its text in the plain text, per instance;
 * SizeRepeatInstances sizes those tables for repeatable sections.
 */
#include "document/composition.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "answers/document_answers.h"
#include "document/field_display.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

constexpr const char* kRtfHeader =
    "{\\rtf1\\ansi\\deff\\deflang1033{\\fonttbl{\\f1\\fmodern\\fcharset0\\fprq1 Courier New;}"
    "{\\f2\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f3\\fswiss\\fcharset0\\fprq2 Arial;}}"
    "{\\stylesheet{\\f0\\fs20\\snext0 Normal;}{\\*\\cs10 \\additive Default Paragraph Font;}"
    "{\\s16\\tqc\\tx4320\\tqr\\tx8640 \\f4\\fs20 \\sbasedon0\\snext16 footer;}}\n";

} // namespace

// A field is off at instance k when it has no answer, an Empty or Null answer, or a zero Word,
// Long or Double; any other answer type counts as on.
bool FieldOffAt(const CcsiField& f, std::size_t k, DocumentAnswers& answers) {
    const std::optional<AnswerValue> a =
        answers.GetAnswer(f.token(), static_cast<std::uint16_t>(k));
    if (!a) return true;
    switch (static_cast<ValueType>(a->type())) {
    case ValueType::Empty:
    case ValueType::Null:
        return true;
    case ValueType::Word:
        return a->asWord() == 0;
    case ValueType::Long:
        return a->asDate() == 0;
    case ValueType::Double:
        return a->asNumber() == 0;
    default:
        return false;
    }
}

namespace {

// Starts at the governing field itself and climbs through the parents, giving the nearest repeat
// group, or null when there is none.
const CcsiField* sectionGroupOf(const CcsiFragment& f) {
    for (const CcsiField* g = f.governingField; g; g = g->ParentField())
        if (g->fieldKind() == FieldKind::RepeatGroup) return g;
    return nullptr;
}

// Two styles match when they give the same character format words: face names equal without case,
// heights equal after the division by 5 that gives \fs (200 and 204 both give 40), the same side
// of weight 400, and equal italic, underline and strikeout. A null style never matches.
bool sameFormat(const CcsiCharStyle* a, const CcsiCharStyle* b) {
    if (!a || !b) return false;
    return asciiLower(a->font.faceName) == asciiLower(b->font.faceName) &&
           a->font.height / 5 == b->font.height / 5 &&
           (a->font.weight > 400) == (b->font.weight > 400) && a->font.italic == b->font.italic &&
           a->font.underline == b->font.underline && a->font.strikeOut == b->font.strikeOut;
}

std::string characterFormat(const CcsiCharStyle* s) {
    std::string out = "\\plain";
    if (!s) return out + " ";
    const std::string face = asciiLower(s->font.faceName);
    // Only the three faces in the header's font table get a font word; any other face keeps the
    // default font.
    if (face == "courier new")
        out += "\\f1";
    else if (face == "times new roman")
        out += "\\f2";
    else if (face == "arial")
        out += "\\f3";
    out += "\\fs" + std::to_string(s->font.height / 5);
    if (s->font.weight > 400) out += "\\b";
    if (s->font.italic) out += "\\i";
    if (s->font.underline) out += "\\ulw";
    if (s->font.strikeOut) out += "\\strike";
    return out + " ";
}

// Text for the document: what the control holds, and the same as RTF with
// "\", "{" and "}" escaped, characters above 127 as \'hh, tabs and line
// breaks as control words, so that no answer can break the document.
struct Piece {
    std::string rtf, plain;
};

Piece textPiece(const std::string& text) {
    Piece p;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            // The \r is dropped and the \n after it writes the break: "a\r\nb" becomes "a\line b"
            // in RTF and "a", a vertical tab, "b" in plain text.
            if (i + 1 < text.size() && text[i + 1] == '\n') continue; // "\r\n" is one break
            p.rtf += "\\line ";
            p.plain += '\v';
        } else if (c == '\n' || c == '\v') {
            p.rtf += "\\line ";
            p.plain += '\v';
        } else if (c == '\t') {
            p.rtf += "\\tab ";
            p.plain += '\t';
        } else if (c == '\\' || c == '{' || c == '}') {
            p.rtf += '\\';
            p.rtf += static_cast<char>(c);
            p.plain += static_cast<char>(c);
        } else if (c >= 0x80) {
            char hex[8];
            // Byte 0xE9, for example, is written as \'e9.
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            p.rtf += hex;
            p.plain += static_cast<char>(c);
        } else if (c < 0x20) {
            // Other control characters have no place in a document.
        } else {
            p.rtf += static_cast<char>(c);
            p.plain += static_cast<char>(c);
        }
    }
    return p;
}

bool collapses(const CcsiFragment& f) {
    return f.GetStyle() && f.GetStyle()->collapseWhenEmpty;
}

Piece FragmentPiece(const CcsiFragment& f, std::size_t k, DocumentAnswers& answers,
                    const CompositionSettings& settings) {
    switch (f.kind()) {
    case CcsiFragment::Text:
        return textPiece(static_cast<const CcsiTextFragment&>(f).text);
    case CcsiFragment::Tab: {
        const auto n = static_cast<const CcsiTabFragment&>(f).tabCount;
        Piece p;
        // A count of zero gives an empty piece; a count of two gives "{\tab\tab}" in RTF and two
        // tab characters in plain text.
        if (n == 0) return p;
        p.rtf = "{";
        for (int i = 0; i < n; ++i)
            p.rtf += "\\tab";
        p.rtf += "}";
        p.plain = std::string(n, '\t');
        return p;
    }
    case CcsiFragment::FieldValue: {
        const CcsiEntryField* field = static_cast<const CcsiEntryFragment&>(f).shownField;
        if (!field) return {};
        // The answer at instance k is shown as the field displays it, collapsing when the
        // fragment's style collapses, then justified to the field's width.
        const std::optional<AnswerValue> a =
            answers.GetAnswer(field->token(), static_cast<std::uint16_t>(k));
        const std::string text = FieldDisplayText(*field, a, collapses(f), settings);
        return textPiece(JustifyToWidth(text, field->width, field->flags & CcsiField::JustifyMask));
    }
    default:
        return {};
    }
}

class Composer {
  public:
    Composer(Template& t, DocumentAnswers& answers, const CompositionSettings& s)
        : t_(t), answers_(answers), settings_(s) {}

    ComposedDocument compose() {
        out_.rtf = kRtfHeader;
        char colours[128];
        // Colour 1 is black and colour 2 is the highlight, with red in the low byte: 0x0000FF
        // gives red 255, green 0, blue 0.
        std::snprintf(colours, sizeof colours,
                      "{\\colortbl;\\red0\\green0\\blue0;\\red%u\\green%u\\blue%u;}",
                      settings_.highlightColour & 0xFF, (settings_.highlightColour >> 8) & 0xFF,
                      (settings_.highlightColour >> 16) & 0xFF);
        out_.rtf += colours;
        for (CTleaf* s = t_.info().body.FirstChild(); s; s = s->next()) {
            auto* section = dynamic_cast<CcsiSection*>(s);
            if (!section) continue;
            const std::size_t instances = section->InstanceCount();
            // A section with no instances writes nothing but still gives its fragments a
            // zero-length place at the current end of the text.
            if (instances == 0) placeEmptySection(*section);
            for (std::size_t k = 0; k < instances; ++k)
                for (CTleaf* p = section->FirstChild(); p; p = p->next())
                    if (auto* paragraph = dynamic_cast<CcsiParagraph*>(p))
                        writeParagraph(*paragraph, k);
        }
        // Closes the last paragraph and the group the header opened.
        out_.rtf += "\\par\\pard }\n";
        return std::move(out_);
    }

  private:
    // A section without instances still gives its fragments a place.
    void placeEmptySection(CcsiSection& section) {
        for (CTleaf* n = section.FirstChild(); n; n = NextInTree(&section, n))
            if (auto* f = dynamic_cast<CcsiFragment*>(n)) {
                f->starts.assign(1, static_cast<std::int32_t>(out_.text.size()));
                f->lengths.assign(1, 0);
            }
    }

    std::vector<CcsiFragment*> fragmentsOf(CcsiParagraph& p) {
        std::vector<CcsiFragment*> list;
        for (CTleaf* f = p.FirstChild(); f; f = f->next())
            if (auto* fragment = dynamic_cast<CcsiFragment*>(f)) list.push_back(fragment);
        return list;
    }

    Piece fragmentText(const CcsiFragment& f, std::size_t k) {
        return FragmentPiece(f, k, answers_, settings_);
    }

    bool runShown(const std::vector<CcsiFragment*>& run, std::size_t k) {
        return CollapseRunShown(run, k, answers_, settings_);
    }

    void ensureTables(CcsiFragment& f, std::size_t k) {
        if (f.starts.size() <= k) f.starts.resize(k + 1, 0);
        if (f.lengths.size() <= k) f.lengths.resize(k + 1, 0);
    }

    void writeParagraph(CcsiParagraph& p, std::size_t k) {
        const std::vector<CcsiFragment*> fragments = fragmentsOf(p);
        // Which fragments are written: included, and not in a hidden run.
        std::vector<bool> written(fragments.size());
        bool any = false;
        for (std::size_t i = 0; i < fragments.size(); ++i)
            written[i] = !FragmentLeftOut(*fragments[i], k, answers_);
        // Consecutive collapsing fragments form one run that is shown or hidden as a whole: unless
        // one of its field values would show text, every fragment of the run is left out, text
        // fragments included.
        for (std::size_t i = 0; i < fragments.size();) {
            if (!collapses(*fragments[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < fragments.size() && collapses(*fragments[j]))
                ++j;
            const std::vector<CcsiFragment*> run(fragments.begin() + i, fragments.begin() + j);
            if (!runShown(run, k))
                for (std::size_t x = i; x < j; ++x)
                    written[x] = false;
            i = j;
        }
        for (bool w : written)
            any = any || w;
        // Every fragment first gets a zero-length place at the current end for instance k, so
        // fragments that are left out still have a valid position.
        for (CcsiFragment* f : fragments) {
            ensureTables(*f, k);
            f->starts[k] = static_cast<std::int32_t>(out_.text.size());
            f->lengths[k] = 0;
        }
        // A paragraph with nothing written adds nothing at all, not even its header or break.
        if (!any) return;
        out_.rtf += paragraphHeader(p.GetStyle());
        const CcsiCharStyle* previous = nullptr;
        bool havePrevious = false;
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            if (!written[i]) continue;
            CcsiFragment& f = *fragments[i];
            Piece piece = fragmentText(f, k);
            // A brace group opens only when this fragment's format differs from the previous
            // written one, and it closes only when the next written fragment's format differs, so
            // written neighbours of one format share one group.
            if (!havePrevious || !sameFormat(previous, f.GetStyle()))
                out_.rtf += "{" + characterFormat(f.GetStyle());
            out_.rtf += piece.rtf;
            std::size_t next = i + 1;
            while (next < fragments.size() && !written[next])
                ++next;
            if (next == fragments.size() || !sameFormat(f.GetStyle(), fragments[next]->GetStyle()))
                out_.rtf += "}";
            // When the paragraph's last fragment is written, the paragraph break goes into both
            // outputs and counts in that fragment's length.
            if (i + 1 == fragments.size()) {
                out_.rtf += "\n\\par";
                piece.plain += "\r\n";
            }
            // The start is taken before the text is appended: with 10 characters already written
            // and a piece of 5, the fragment gets start 10 and length 5, and the text grows to 15.
            f.starts[k] = static_cast<std::int32_t>(out_.text.size());
            f.lengths[k] = static_cast<std::int32_t>(piece.plain.size());
            out_.text += piece.plain;
            previous = f.GetStyle();
            havePrevious = true;
            // Later fragments of this paragraph start where this one ends.
            for (std::size_t x = i + 1; x < fragments.size(); ++x)
                fragments[x]->starts[k] = static_cast<std::int32_t>(out_.text.size());
        }
    }

    static std::string paragraphHeader(const CcsiParaStyle* s) {
        std::string out = "\\pard";
        if (!s) return out;
        // Alignment 0, 1 and 2 give left, centred and right; any other value adds no alignment
        // word.
        if (s->alignment == 0)
            out += "\\ql";
        else if (s->alignment == 1)
            out += "\\qc";
        else if (s->alignment == 2)
            out += "\\qr";
        // Indents as the text control sets them, so that a paragraph keeps
        // its place when an answer in it is shown anew.
        const int a = s->leftIndent.twips(), b = s->rightIndent.twips(),
                  c = s->indentAmount.twips();
        const auto twips = [](const char* word, int value) {
            return std::string(word) + std::to_string(value);
        };
        // Mode 0 sets plain left and right indents; mode 1 uses the left indent as the first-line
        // indent and the indent amount as the left indent; modes 2 to 4 give a negative first
        // line, so a leftIndent of 720 and an indentAmount of 360 twips give \fi-360\li720. Other
        // modes add no indent words.
        if (s->indentMode == 0)
            out += twips("\\li", a) + twips("\\ri", b);
        else if (s->indentMode == 1)
            out += twips("\\fi", a) + twips("\\li", c) + twips("\\ri", b);
        else if (s->indentMode <= 4)
            out += twips("\\fi", -c) + twips("\\li", a) + (b != 0 ? twips("\\ri", b) : "");
        // Each tab stop becomes a \tx position in twips.
        for (const auto& tab : s->tabList.tabs)
            out += "\\tx" + std::to_string(tab->position.twips());
        // The same printing flags as the text control writes.
        if (s->pageBreakBefore) out += "\\pagebb";
        if (s->keepWithNext) out += "\\keepn";
        if (s->restartPageNumbers) out += "\\lcpgnrestart";
        if (s->letterhead) out += "\\lcletterhead";
        return out;
    }

    Template& t_;
    DocumentAnswers& answers_;
    const CompositionSettings& settings_;
    ComposedDocument out_;
};

} // namespace

std::string FragmentText(const CcsiFragment& f, std::size_t k, DocumentAnswers& answers,
                         const CompositionSettings& settings) {
    return FragmentPiece(f, k, answers, settings).plain;
}

bool CollapseRunShown(const std::vector<CcsiFragment*>& run, std::size_t k,
                      DocumentAnswers& answers, const CompositionSettings& settings) {
    // A run shows when any of its field-value fragments has a Text or Word answer whose collapsing
    // display text is not empty; other answer types and other fragments never make it show.
    for (const CcsiFragment* f : run) {
        if (f->kind() != CcsiFragment::FieldValue) continue;
        const CcsiEntryField* field = static_cast<const CcsiEntryFragment*>(f)->shownField;
        if (!field) continue;
        const std::optional<AnswerValue> a =
            answers.GetAnswer(field->token(), static_cast<std::uint16_t>(k));
        if (!a) continue;
        const bool kindCounts = a->type() == static_cast<std::uint16_t>(ValueType::Text) ||
                                a->type() == static_cast<std::uint16_t>(ValueType::Word);
        if (kindCounts && !FieldDisplayText(*field, a, true, settings).empty()) return true;
    }
    return false;
}

bool FragmentLeftOut(const CcsiFragment& f, std::size_t k, DocumentAnswers& answers) {
    // A fragment without a governing field is never left out.
    if (!f.governingField) return false;
    // Fields above the section's repeat group answer once, at instance 0.
    const CcsiField* group = sectionGroupOf(f);
    bool aboveGroup = false;
    // Fields from the governing field up to and including the group are read at instance k, and
    // the group's ancestors at 0. For a governing field C in group G under field A, C and G are
    // read at k and A at 0. Any field that is off leaves the fragment out.
    for (const CcsiField* g = f.governingField; g; g = g->ParentField()) {
        if (FieldOffAt(*g, aboveGroup ? 0 : k, answers)) return true;
        if (g == group) aboveGroup = true;
    }
    return false;
}

void SizeRepeatInstances(Template& t, DocumentAnswers& answers) {
    for (CTleaf* s = t.info().body.FirstChild(); s; s = s->next()) {
        auto* section = dynamic_cast<CcsiSection*>(s);
        if (!section || !section->repeatable) continue;
        const CcsiField* group = nullptr;
        // The group is taken from the first fragment in the section's tree that has one.
        for (CTleaf* n = section->FirstChild(); n && !group; n = NextInTree(section, n))
            if (auto* f = dynamic_cast<CcsiFragment*>(n)) group = sectionGroupOf(*f);
        // A repeatable section has at least one instance: no group, or no answers to it, gives a
        // count of 1, while three answers give 3.
        const std::size_t count =
            group ? std::max<std::size_t>(1, answers.CountAnswers(group->token())) : 1;
        for (CTleaf* n = section->FirstChild(); n; n = NextInTree(section, n))
            if (auto* f = dynamic_cast<CcsiFragment*>(n)) {
                // assign both resizes the tables and resets every start and length to 0.
                f->starts.assign(count, 0);
                f->lengths.assign(count, 0);
            }
    }
}

ComposedDocument ComposeDocument(Template& t, DocumentAnswers& answers,
                                 const CompositionSettings& settings) {
    return Composer(t, answers, settings).compose();
}

} // namespace lawcrate
