/*
 * Builds a nlohmann::json description of a loaded Template and turns that description into
 * terminal text. describeTemplate walks the document info: its metadata and margins, the
 * character, paragraph and string pools, the section, paragraph and fragment tree of the body,
 * each field by number, the question templates, external methods, pick lists and rule base counts.
 * Every CP1252 text is converted to UTF-8 on the way. Style pointers in the body become their pool
 * numbers through IndexMaps built from the pools. describeTemplateAsText reads only that JSON, so
 * both functions depend on the same key names and value types, and any key renamed in one must be
 * renamed in the other.
 */
#include "cli/template_description.h"

#include <ctime>
#include <sstream>

#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

using nlohmann::json;

namespace {

// Template text is held as Windows-1252, and every string put into the JSON passes through here so
// that the description holds UTF-8.
std::string utf8(const std::string& cp1252) {
    return cp1252ToUtf8(cp1252);
}

// A FILETIME (100-nanosecond steps since 1601) as a UTC date and time.
std::string fileTimeText(std::uint64_t fileTime) {
    constexpr std::uint64_t kStepsPerSecond = 10'000'000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    // Worked example: a FILETIME of 116444736000000000 divides to 11644473600 seconds, and
    // subtracting the offset gives 0, which prints as 1970-01-01 00:00:00.
    std::time_t seconds =
        static_cast<std::time_t>(fileTime / kStepsPerSecond) - kSecondsFrom1601To1970;
    std::tm tm{};
    // If gmtime_r cannot break the time down, the date is written as empty, while templateFileTime
    // still keeps the raw count.
    if (!gmtime_r(&seconds, &tm)) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

json measurement(const Measurement& m) {
    // Unit codes 0 to 2 index these names, and any larger code is clamped to the last name so the
    // lookup stays inside the array.
    static const char* units[] = {"points", "picas", "inches"};
    return {{"value", m.floatValue()},
            {"unit", units[m.unit() > 2 ? 2 : m.unit()]},
            {"twips", m.twips()}};
}

json charStyle(const CcsiCharStyle& s) {
    // The size is the font height divided by ten, so a height of 120 is written as 12, and the
    // text layout adds "pt" after it.
    return {{"face", utf8(s.font.faceName)},
            {"size", s.font.height / 10.0},
            {"weight", s.font.weight},
            {"italic", s.font.italic != 0},
            {"underline", s.font.underline != 0},
            {"strikeOut", s.font.strikeOut != 0},
            {"collapseWhenEmpty", s.collapseWhenEmpty != 0},
            {"dictionaryLink", s.dictionaryLinkId}};
}

json paraStyle(const CcsiParaStyle& s) {
    json tabs = json::array();
    for (const auto& t : s.tabList.tabs)
        tabs.push_back(measurement(t->position));
    return {{"alignment", s.alignment},
            {"leftIndent", measurement(s.leftIndent)},
            {"rightIndent", measurement(s.rightIndent)},
            {"indentMode", s.indentMode},
            {"indentAmount", measurement(s.indentAmount)},
            {"font", charStyle(s.defaultCharStyle)},
            {"tabs", tabs}};
}

// A null field gives an empty name, so an absent link still produces a string key.
std::string fieldName(const CcsiField* f) {
    return f ? utf8(tokenText(f->token())) : "";
}

// Any fragment kind not listed here is reported as "plain".
const char* fragmentKind(const CcsiFragment& f) {
    switch (f.kind()) {
    case CcsiFragment::Text:
        return "text";
    case CcsiFragment::Tab:
        return "tab";
    case CcsiFragment::Object:
        return "object";
    case CcsiFragment::FieldValue:
        return "field";
    default:
        return "plain";
    }
}

// Three nested walks follow FirstChild and next through sections, paragraphs and fragments. Each
// level is cast without a check, so the body must hold sections, each section paragraphs, and each
// paragraph fragments. Style values are pool numbers taken from the IndexMaps.
json body(const CcsiDocInfo& info, const IndexMap& charStyles, const IndexMap& paraStyles) {
    json sections = json::array();
    for (CTleaf* s = info.body.FirstChild(); s; s = s->next()) {
        auto* section = static_cast<CcsiSection*>(s);
        json paragraphs = json::array();
        for (CTleaf* p = section->FirstChild(); p; p = p->next()) {
            auto* paragraph = static_cast<CcsiParagraph*>(p);
            json fragments = json::array();
            for (CTleaf* f = paragraph->FirstChild(); f; f = f->next()) {
                auto* fragment = static_cast<CcsiFragment*>(f);
                json j = {{"kind", fragmentKind(*fragment)},
                          {"style", charStyles.numberOf(fragment->GetStyle())}};
                // Each dynamic_cast is tested on its own rather than as an else chain, so a
                // fragment gets the keys of every subclass it belongs to.
                if (auto* text = dynamic_cast<CcsiTextFragment*>(fragment))
                    j["text"] = utf8(text->text);
                if (auto* tabs = dynamic_cast<CcsiTabFragment*>(fragment))
                    j["tabs"] = tabs->tabCount;
                if (auto* entry = dynamic_cast<CcsiEntryFragment*>(fragment)) {
                    j["shownField"] = fieldName(entry->shownField);
                    j["questionLink"] = entry->questionLink != 0;
                }
                // governedBy appears only when a governing field is set, and the text layout shows
                // it only when the key is present.
                if (fragment->governingField) j["governedBy"] = fieldName(fragment->governingField);
                fragments.push_back(j);
            }
            paragraphs.push_back(
                {{"style", paraStyles.numberOf(paragraph->GetStyle())}, {"fragments", fragments}});
        }
        sections.push_back({{"repeatable", section->repeatable != 0}, {"paragraphs", paragraphs}});
    }
    return sections;
}

const char* fieldClass(const CcsiField& f) {
    return f.runtimeClass()->name;
}

// Fields are listed by number from 0 to fieldCount()-1. The result of FindFieldByNumber is
// dereferenced without a check, so every number in that range must name a field.
json fields(const Template& t) {
    json list = json::array();
    for (std::uint32_t n = 0; n < t.fieldCount(); ++n) {
        const CcsiField* f = t.FindFieldByNumber(n);
        // depth counts the steps up through ParentField. For example, a field whose parent has no
        // parent of its own has depth 1, which the text layout shows as two spaces of extra
        // indent.
        int depth = 0;
        for (const CcsiField* p = f->ParentField(); p; p = p->ParentField())
            ++depth;
        json j = {{"number", n},          {"token", fieldName(f)}, {"class", fieldClass(*f)},
                  {"kind", f->kind},      {"flags", f->flags},     {"depth", depth},
                  {"node", f->nodeIndex}, {"help", f->helpContext}};
        // A profileItem of -1 leaves the key out entirely.
        if (f->profileItem != -1) j["profileItem"] = f->profileItem;
        // As with fragments, each subclass cast is tried separately, and each one that matches
        // adds its own keys.
        if (auto* e = dynamic_cast<const CcsiEntryField*>(f)) {
            j["width"] = e->width;
            j["decimalsOrList"] = e->decimalsOrList;
            if (e->GetDefaultText()) j["default"] = utf8(e->GetDefaultText()->text);
        }
        if (auto* pi = dynamic_cast<const CcsiPiEntryField*>(f)) {
            j["addressProperty"] = pi->addressProperty;
            if (pi->nextInGroup) j["nextInGroup"] = fieldName(pi->nextInGroup);
        }
        if (auto* c = dynamic_cast<const CcsiControlField*>(f)) {
            j["defaultWord"] = c->defaultWord;
            if (c->nextChoice) j["nextChoice"] = fieldName(c->nextChoice);
        }
        list.push_back(j);
    }
    return list;
}

} // namespace

json describeTemplate(const Template& t) {
    const CcsiDocInfo& info = t.info();
    // The maps are built once here so that body can turn each fragment's and paragraph's style
    // pointer into its number in the pool.
    IndexMap charStyles = BuildIndexMap(info.charStylePool);
    IndexMap paraStyles = BuildIndexMap(info.paraStylePool);

    json d;
    d["document"] = {{"title", utf8(info.title)},
                     {"variant", utf8(info.variantName)},
                     {"description", utf8(info.description)},
                     {"keywords", utf8(info.searchKeywords)},
                     {"catalogKind", info.catalogKind},
                     {"helpFile", utf8(info.helpFile)},
                     {"signingHelpContext", info.signingHelpContext},
                     {"interviewMode", info.interviewMode},
                     {"templateDate", fileTimeText(info.templateDate)},
                     {"templateFileTime", info.templateDate},
                     {"margins",
                      {{"left", measurement(info.leftMargin)},
                       {"top", measurement(info.topMargin)},
                       {"right", measurement(info.rightMargin)},
                       {"bottom", measurement(info.bottomMargin)}}}};
    json pool = json::array();
    for (CTleaf* s = info.charStylePool.FirstChild(); s; s = s->next())
        pool.push_back(charStyle(*static_cast<CcsiCharStyle*>(s)));
    d["characterStyles"] = pool;
    // pool is reset to an empty array before each pool is collected, so the lists never mix
    // entries.
    pool = json::array();
    for (CTleaf* s = info.paraStylePool.FirstChild(); s; s = s->next())
        pool.push_back(paraStyle(*static_cast<CcsiParaStyle*>(s)));
    d["paragraphStyles"] = pool;
    pool = json::array();
    for (CTleaf* s = info.stringPool.FirstChild(); s; s = s->next())
        pool.push_back(utf8(static_cast<CcsiString*>(s)->text));
    d["strings"] = pool;
    d["body"] = body(info, charStyles, paraStyles);
    d["fields"] = fields(t);

    // Questions are built in two passes over templates(). The first creates each entry with an
    // empty hints array, and the second fills the hints by position i. This depends on templates()
    // giving the same order on both walks.
    json questions = json::array();
    for (const auto& [name, q] : info.questionTemplates.templates())
        questions.push_back(
            {{"name", utf8(name)},
             {"code", utf8(q->questionCode.text())},
             {"question", utf8(q->questionText)},
             {"layout", utf8(q->screenLayout)},
             {"hints", json::array()},
             {"expertTopic", q->expertTopic},
             {"guide", {q->guideCategory, q->guideSection, q->guideTopic, q->guideQnAId}}});
    // The counter i lives in the init-statement of the range-for, so it advances in step with the
    // entries that the first pass pushed.
    for (std::size_t i = 0; const auto& [name, q] : info.questionTemplates.templates()) {
        for (const auto& h : q->hints)
            questions[i]["hints"].push_back(utf8(h));
        ++i;
    }
    d["questionTemplates"] = questions;

    json methods = json::array();
    for (CTleaf* m = info.externalMethods.FirstChild(); m; m = m->next()) {
        auto* method = static_cast<CExternalMethod*>(m);
        json args = json::array();
        // Arguments are stored as field tokens and are written as their token text.
        for (std::uint32_t token : method->argumentFields)
            args.push_back(utf8(tokenText(token)));
        methods.push_back({{"number", method->methodNumber},
                           {"name", utf8(method->methodName)},
                           {"leadingArgument", utf8(method->leadingArgument)},
                           {"arguments", args}});
    }
    d["externalMethods"] = methods;

    json lists = json::array();
    for (const auto& [key, list] : info.pickLists.lists()) {
        json entries = json::array();
        for (const auto& e : list->entries)
            entries.push_back(utf8(e));
        lists.push_back({{"key", key}, {"entries", entries}});
    }
    d["pickLists"] = lists;

    const RuleBase& rules = info.ruleBase;
    // Only the rule base's size and counts are described, not its contents.
    d["ruleBase"] = {{"length", rules.image().size()},
                     {"nodes", rules.nodeCount()},
                     {"rules", rules.ruleCount()},
                     {"screens", rules.screenCount()}};
    return d;
}

namespace {
// Strings are written bare, without quotes, while any other value is written as JSON text. For
// example, "Arial" gives Arial and 3 gives 3.
std::string scalar(const json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// Gives the value followed by the unit name, not the twips count. For example, value 1.0 with unit
// inches gives "1.0 inches".
std::string twips(const json& m) {
    return scalar(m["value"]) + " " + scalar(m["unit"]);
}
} // namespace

std::string describeTemplateAsText(const json& d) {
    std::ostringstream out;
    // d must be a describeTemplate result. Every key read here must be present, and get<> throws
    // if a value has a different type.
    const json& doc = d["document"];
    out << "Document\n";
    for (const char* key : {"title", "variant", "description", "keywords", "catalogKind",
                            "helpFile", "signingHelpContext", "interviewMode", "templateDate"})
        out << "  " << key << ": " << scalar(doc[key]) << "\n";
    const json& m = doc["margins"];
    out << "  margins: left " << twips(m["left"]) << ", top " << twips(m["top"]) << ", right "
        << twips(m["right"]) << ", bottom " << twips(m["bottom"]) << "\n";

    out << "\nCharacter styles (" << d["characterStyles"].size() << ")\n";
    for (std::size_t i = 0; i < d["characterStyles"].size(); ++i) {
        const json& s = d["characterStyles"][i];
        out << "  " << i + 1 << ": " << scalar(s["face"]) << " " << scalar(s["size"]) << "pt"
            << (s["weight"].get<int>() >= 700 ? " bold" : "")
            << (s["italic"].get<bool>() ? " italic" : "")
            << (s["underline"].get<bool>() ? " underline" : "")
            << (s["collapseWhenEmpty"].get<bool>() ? " collapse-when-empty" : "") << "\n";
    }
    out << "\nParagraph styles (" << d["paragraphStyles"].size() << ")\n";
    static const char* alignments[] = {"left", "centred", "right"};
    for (std::size_t i = 0; i < d["paragraphStyles"].size(); ++i) {
        const json& s = d["paragraphStyles"][i];
        // Alignments 0 to 2 are named, and any other value is shown as left.
        unsigned a = s["alignment"].get<unsigned>();
        out << "  " << i + 1 << ": " << (a < 3 ? alignments[a] : "left") << ", "
            << scalar(s["font"]["face"]) << " " << scalar(s["font"]["size"]) << "pt, "
            << s["tabs"].size() << " tabs\n";
    }
    out << "\nStrings (" << d["strings"].size() << ")\n";
    for (std::size_t i = 0; i < d["strings"].size(); ++i)
        out << "  " << i + 1 << ": " << d["strings"][i].dump() << "\n";

    out << "\nBody\n";
    for (std::size_t s = 0; s < d["body"].size(); ++s) {
        const json& section = d["body"][s];
        out << "  section " << s + 1 << (section["repeatable"].get<bool>() ? " (repeatable)" : "")
            << "\n";
        for (const json& p : section["paragraphs"]) {
            out << "    paragraph, style " << p["style"] << "\n";
            for (const json& f : p["fragments"]) {
                out << "      " << scalar(f["kind"]) << " [style " << f["style"] << "]";
                if (f.contains("text")) out << " " << f["text"].dump();
                if (f.contains("tabs")) out << " x" << f["tabs"];
                if (f.contains("shownField")) out << " shows " << scalar(f["shownField"]);
                if (f.contains("governedBy")) out << " governed by " << scalar(f["governedBy"]);
                out << "\n";
            }
        }
    }

    out << "\nFields (" << d["fields"].size() << ")\n";
    for (const json& f : d["fields"]) {
        // The indent is two spaces per level of depth. The flags are printed in hex, and std::dec
        // then restores decimal for the numbers that follow on the stream.
        out << "  " << std::string(2 * f["depth"].get<int>(), ' ') << f["number"] << " "
            << scalar(f["token"]) << " " << scalar(f["class"]) << " kind " << f["kind"]
            << " flags 0x" << std::hex << f["flags"].get<unsigned>() << std::dec;
        if (f.contains("default")) out << " default " << f["default"].dump();
        if (f.contains("nextChoice")) out << " next choice " << scalar(f["nextChoice"]);
        if (f.contains("nextInGroup")) out << " next in address " << scalar(f["nextInGroup"]);
        out << "\n";
    }

    out << "\nQuestion templates (" << d["questionTemplates"].size() << ")\n";
    for (const json& q : d["questionTemplates"]) {
        out << "  " << q["name"].dump() << " code " << scalar(q["code"]) << ": "
            << q["question"].dump() << "\n";
        // The layout line is left out when the layout text is empty.
        if (!q["layout"].get<std::string>().empty())
            out << "    layout " << q["layout"].dump() << "\n";
        for (const json& h : q["hints"])
            out << "    hint " << h.dump() << "\n";
    }

    out << "\nExternal methods (" << d["externalMethods"].size() << ")\n";
    for (const json& method : d["externalMethods"]) {
        // The leading argument is dumped as quoted JSON, while the field arguments after it are
        // written bare.
        out << "  " << method["number"] << " " << scalar(method["name"]) << "("
            << method["leadingArgument"].dump();
        for (const json& a : method["arguments"])
            out << ", " << scalar(a);
        out << ")\n";
    }

    out << "\nPick lists (" << d["pickLists"].size() << ")\n";
    for (const json& list : d["pickLists"]) {
        out << "  " << list["key"] << ":";
        for (const json& e : list["entries"])
            out << " " << e.dump();
        out << "\n";
    }

    const json& r = d["ruleBase"];
    // The rule base counts are streamed as JSON numbers, so they print without quotes.
    out << "\nRule base: " << r["length"] << " bytes, " << r["nodes"] << " nodes, " << r["rules"]
        << " rules, " << r["screens"] << " screens\n";
    return out.str();
}

} // namespace lawcrate
