/*
 * Reads and writes the preferences as whole numbers in the settings file. AllPreferences maps each
 * Preference to its key and default, and it is indexed by the enum's value. Every change goes
 * through write, which hands all its key-value pairs to WriteIniValues in one call. Colours are
 * stored as two 16-bit halves under separate keys and joined on reading.
 */
#include "app/preferences.h"

#include "platform/ini_file.h"
#include "platform/ini_writer.h"

namespace lawcrate {

namespace {

const PreferenceInfo& infoOf(Preference p) {
    // Relies on AllPreferences holding one entry per enum value, in enum order.
    return AllPreferences()[static_cast<std::size_t>(p)];
}

// Only the lower 16 bits of each value are used. The highlight's defaults, low 255 and high 0,
// join to 0x000000FF.
std::uint32_t joined(long low, long high) {
    return (static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
           static_cast<std::uint32_t>(low & 0xFFFF);
}

std::string customKey(int i, const char* half) {
    return "EditorCustomColor" + std::to_string(i) + half;
}

} // namespace

const std::vector<PreferenceInfo>& AllPreferences() {
    using P = Preference;
    // In the order of the enum: infoOf indexes it.
    static const std::vector<PreferenceInfo> all{
        {P::AutoSave, "AutoSave", 0},
        {P::AutoSaveMinutes, "AutoSaveMinutes", 10},
        {P::AutoCorrect, "AutoCorrect", 1},
        {P::SmartDataEntry, "SmartDataEntry", 1},
        {P::EnterAsTab, "EnterAsTab", 0},
        {P::ZeroAsUnderline, "ZeroAsUnderline", 0},
        {P::Display16, "Dislplay16", 0},
        {P::SaveDesktopOnExit, "SaveDeskTopOnExit", 0},
        {P::PrintSigning, "PrintSigning", 1},
        {P::ViewSigning, "ViewSigning", 0},
        {P::PrintInitial, "PrintInitial", 1},
        {P::PrintDraft, "PrintDraft", 0},
        {P::PrintLetterHead, "PrintLetterHead", 0},
        {P::SendRtf, "SendRTF", 1},
        {P::SendDoc, "SendDOC", 0},
        {P::SendTxt, "SendTXT", 0},
        {P::SendZov, "SendZOV", 0},
        {P::AutoScroll, "AutoScroll", 1},
        {P::EditorColorLo, "EditorColorLo", 255},
        {P::EditorColorHi, "EditorColorHi", 0},
        {P::ShowPageBreak, "ShowPageBreak", 1},
        {P::MarketingDialog, "Marketing Dialog", 0},
    };
    return all;
}

long Preferences::value(Preference p) const {
    const PreferenceInfo& info = infoOf(p);
    // A key absent from the file gives the listed default.
    return IniFile::load(path_).integer(kPreferencesSection, info.key, info.defaultValue);
}

bool Preferences::isOn(Preference p) const {
    const long v = value(p);
    return p == Preference::ZeroAsUnderline ? v != 0 : v == 1;
}

void Preferences::set(Preference p, long value) {
    write({{infoOf(p).key, std::to_string(value)}});
}

void Preferences::set(const std::vector<std::pair<Preference, long>>& values) {
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& [p, v] : values)
        written.emplace_back(infoOf(p).key, std::to_string(v));
    write(written);
}

void Preferences::write(const std::vector<std::pair<std::string, std::string>>& values) {
    WriteIniValues(path_, kPreferencesSection, values);
}

std::uint32_t Preferences::highlightColour() const {
    return joined(value(Preference::EditorColorLo), value(Preference::EditorColorHi));
}

void Preferences::setHighlightColour(std::uint32_t colour) {
    // Splits the colour as joined expects: 0x00FF8000 is stored as low 32768 and high 255.
    write({{infoOf(Preference::EditorColorLo).key, std::to_string(colour & 0xFFFF)},
           {infoOf(Preference::EditorColorHi).key, std::to_string(colour >> 16)}});
}

std::array<std::uint32_t, 16> Preferences::customColours() const {
    // Loads the file once for all 32 readings; the defaults 65535 and 255 join to 0x00FFFFFF.
    const IniFile ini = IniFile::load(path_);
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i)
        colours[i] = joined(ini.integer(kPreferencesSection, customKey(i, "_LO"), 65535),
                            ini.integer(kPreferencesSection, customKey(i, "_HI"), 255));
    return colours;
}

void Preferences::setCustomColours(const std::array<std::uint32_t, 16>& colours) {
    std::vector<std::pair<std::string, std::string>> values;
    // All 32 keys go out in one write.
    for (int i = 0; i < 16; ++i) {
        values.emplace_back(customKey(i, "_LO"), std::to_string(colours[i] & 0xFFFF));
        values.emplace_back(customKey(i, "_HI"), std::to_string(colours[i] >> 16));
    }
    write(values);
}

namespace {
constexpr const char* kEnterKeyAskedKey = "I've already been asked this question";
constexpr const char* kEnterKeyNotAsked = "Not Been Asked";
constexpr const char* kSeriesReminderKey = "Cyclic Info Button";
constexpr const char* kSeriesReminderShown = "Don't show cyclic info again";
} // namespace

bool Preferences::enterKeyQuestionAsked() const {
    // Any stored value other than the exact sentinel text counts as asked, including the "1" that
    // recordEnterKeyChoice writes; a missing key counts as not asked.
    return IniFile::load(path_)
               .find(kPreferencesSection, kEnterKeyAskedKey)
               .value_or(kEnterKeyNotAsked) != kEnterKeyNotAsked;
}

void Preferences::recordEnterKeyChoice(bool enterAsTab) {
    // The asked marker and the answer go out in one write.
    write({{kEnterKeyAskedKey, "1"}, {infoOf(Preference::EnterAsTab).key, enterAsTab ? "1" : "0"}});
}

// The stored default, odd as its words are, means the reminder still shows.
bool Preferences::showSeriesReminder() const {
    // Once hideSeriesReminder stores "1", the text no longer equals the default and the reminder
    // stays hidden.
    return IniFile::load(path_)
               .find(kPreferencesSection, kSeriesReminderKey)
               .value_or(kSeriesReminderShown) == kSeriesReminderShown;
}

void Preferences::hideSeriesReminder() {
    write({{kSeriesReminderKey, "1"}});
}

CompositionSettings Preferences::composition() const {
    // Loads the file once for CompositionSettings::From.
    return CompositionSettings::From(IniFile::load(path_));
}

} // namespace lawcrate
