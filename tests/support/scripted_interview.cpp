/*
 * Drives a template's screens through one logic machine over an in-memory answer store, as an
 * interview does. The constructor opens the store, makes the machine and stores every field's
 * defaults at instance 0. run() propagates the check boxes and choices, walks the screens from the
 * start search, answers each page's fields from the script through answer(), and adds repeat
 * instances while the script still has answers for them. answerText() reads stored answers back as
 * text for checks.
 */
#include "support/scripted_interview.h"

#include <gtest/gtest.h>

#include "engine/cdate.h"
#include "platform/encoding.h"

namespace lawcrate::testing {

ScriptedInterview::ScriptedInterview(Template& t, const Clock& clock) : t_(t), clock_(clock) {
    EXPECT_EQ(store_.OpenStore(storage_->root()), kStoreOk);
    machine_ = std::make_unique<CLogicMachine>(t_, answers_);
    // A new document starts with every field's default.
    for (CTleaf* n = t_.info().fields.FirstChild(); n; n = NextInTree(&t_.info().fields, n))
        storeDefaults(*static_cast<CcsiField*>(n), 0);
}

// Control fields store their default word. Other fields read their default text, which is empty
// when there is none or the field is not an entry field. Numbers store the parsed text, or 0 at
// instance 0 only; dates store only a TODAY default, as the clock's Julian day; other kinds store
// only non-empty text.
void ScriptedInterview::storeDefaults(const CcsiField& f, std::uint16_t instance) {
    if (auto* c = dynamic_cast<const CcsiControlField*>(&f)) {
        answers_.StoreAnswer(AnswerValue::word(c->defaultWord), f.token(), instance);
        return;
    }
    auto* e = dynamic_cast<const CcsiEntryField*>(&f);
    const std::string text = e && e->GetDefaultText() ? e->GetDefaultText()->text : "";
    const auto kind = static_cast<FieldKind>(f.kind);
    if (kind == FieldKind::Number || kind == FieldKind::Percentage) {
        if (!text.empty() || instance == 0)
            answers_.StoreAnswer(AnswerValue::number(text.empty() ? 0 : std::stod(text)), f.token(),
                                 instance);
    } else if (kind == FieldKind::Date) {
        if (text == "TODAY")
            answers_.StoreAnswer(AnswerValue::date(Today(clock_).julianDay()), f.token(), instance);
    } else if (!text.empty()) {
        answers_.StoreAnswer(AnswerValue::text(text), f.token(), instance);
    }
}

void ScriptedInterview::storeSubtreeDefaults(const CTnode& node, std::uint16_t instance) {
    for (CTleaf* n = node.FirstChild(); n; n = NextInTree(&node, n))
        storeDefaults(*static_cast<CcsiField*>(n), instance);
}

// Dates parse as year-month-day and go to MakeDate in month, day, year order. Check boxes and
// choices parse as a word, and other kinds convert from UTF-8 to CP-1252. A failed ASSERT returns
// from here, leaving the answer unset.
void ScriptedInterview::answer(const CcsiField& f, const std::string& typed,
                               std::uint16_t instance) {
    AnswerValue v;
    switch (static_cast<FieldKind>(f.kind)) {
    case FieldKind::Date: {
        int y = 0, m = 0, d = 0;
        ASSERT_EQ(std::sscanf(typed.c_str(), "%d-%d-%d", &y, &m, &d), 3) << typed;
        v = AnswerValue::date(MakeDate(m, d, y, clock_).julianDay());
        break;
    }
    case FieldKind::Number:
    case FieldKind::Percentage:
        v = AnswerValue::number(std::stod(typed));
        break;
    case FieldKind::CheckBox:
    case FieldKind::Choice:
        v = AnswerValue::word(static_cast<std::uint16_t>(std::stoi(typed)));
        break;
    default:
        v = AnswerValue::text(utf8ToCp1252(typed));
        break;
    }
    // The initial rules run before each answer is set; propagation then starts from the field's
    // node, so the entries that read it run again.
    ASSERT_TRUE(RunInitialRules(*machine_));
    ASSERT_TRUE(answers_.SetAnswer(v, f, instance));
    ASSERT_TRUE(Propagate(*machine_, f.nodeIndex)) << tokenText(f.token());
}

std::vector<PageVisit> ScriptedInterview::run(const AnswerScript& script) {
    RuleBase& rb = t_.info().ruleBase;
    std::vector<PageVisit> pages;
    // The interview starts by letting the rules see every check box and choice.
    for (CTleaf* n = t_.info().fields.FirstChild(); n; n = NextInTree(&t_.info().fields, n)) {
        auto* f = static_cast<CcsiField*>(n);
        if (f->kind == 9 || f->kind == 10) {
            EXPECT_TRUE(Propagate(*machine_, f->nodeIndex));
        }
    }
    ResetScreens(*machine_);
    rb.wrapped = false;
    std::uint16_t instance = 0;
    std::size_t seriesPages = 0;
    const CcsiField* lastFirstField = nullptr;
    std::optional<std::uint16_t> program = FindScreen(ScreenSearch::Start, *machine_);
    // guard caps the walk at 10000 screens, so screens that never wrap still end the test.
    for (int guard = 0; program && guard < 10000; ++guard) {
        machine_->pageInstance = instance;
        EXPECT_TRUE(machine_->Run(*program, true, false)) << "screen " << rb.currentScreen;
        if (machine_->pageFlag) {
            pages.push_back({machine_->pageText, instance});
            ++seriesPages;
            // Copied because answer() runs the same machine, which may change its field list.
            const auto fields = machine_->fieldList;
            if (!fields.empty()) lastFirstField = t_.FindFieldByNumber(fields.front());
            for (std::uint16_t number : fields) {
                const CcsiField* f = t_.FindFieldByNumber(number);
                EXPECT_NE(f, nullptr);
                if (!f) continue;
                auto it = script.find(tokenText(f->token()));
                // Script entry i answers instance i; a missing or empty entry leaves the field's
                // current answer in place.
                if (it != script.end() && instance < it->second.size() &&
                    !it->second[instance].empty())
                    answer(*f, it->second[instance], instance);
            }
            PushHistory(rb);
        } else if (machine_->resultKind ==
                   CLogicMachine::ResultKind::Return) { // a repeat series begins
            instance = 0;
            seriesPages = 0;
            PushHistory(rb);
        } else if (machine_->resultKind ==
                   CLogicMachine::ResultKind::RetVal) { // the series repeats or ends
            // A series whose pages were all skipped ends at once.
            const CcsiField* group = seriesPages > 0 && lastFirstField
                                         ? DocumentAnswers::FindRepeatGroup(*lastFirstField)
                                         : nullptr;
            // wanted is the longest script list among the group's fields, and at least 1. With two
            // answers for one member, wanted is 2: at instance 0 the series steps on to instance
            // 1, and at instance 1 it ends with instance back at 0.
            std::size_t wanted = 1;
            if (group)
                for (CTleaf* n = group->FirstChild(); n; n = NextInTree(group, n)) {
                    auto it = script.find(tokenText(static_cast<CcsiField*>(n)->token()));
                    if (it != script.end()) wanted = std::max(wanted, it->second.size());
                }
            if (group && instance + 1u < wanted) {
                ++instance;
                // The new instance gets the group's defaults and a group answer of 1 before the
                // history steps back.
                storeSubtreeDefaults(*group, instance);
                EXPECT_TRUE(answers_.SetAnswer(AnswerValue::word(1), *group, instance));
                EXPECT_TRUE(StepBack(rb, static_cast<std::uint16_t>(machine_->resultValue + 1)));
            } else {
                instance = 0;
            }
        }
        program = FindScreen(ScreenSearch::Next, *machine_);
        if (rb.wrapped) break;
    }
    return pages;
}

// A missing field returns a marker naming the token, so a mistyped token shows in the failure
// text. Text converts back to UTF-8, dates give their stored number, and doubles use %g, so 1000
// reads 1000 and 1000000 reads 1e+06.
std::string ScriptedInterview::answerText(const std::string& token, std::uint16_t instance) {
    const CcsiField* f = t_.FindFieldByToken(tokenFromText(token));
    if (!f) return "<no field " + token + ">";
    auto a = answers_.GetAnswer(f->token(), instance);
    if (!a) return "";
    switch (static_cast<ValueType>(a->type())) {
    case ValueType::Text:
        return cp1252ToUtf8(a->asText());
    case ValueType::Word:
        return std::to_string(a->asWord());
    case ValueType::Double: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", a->asNumber());
        return buf;
    }
    case ValueType::Long:
        return std::to_string(a->asDate());
    default:
        return "?";
    }
}

} // namespace lawcrate::testing
