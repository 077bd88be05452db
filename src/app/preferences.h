#pragma once
// The user's preferences: named whole numbers in the section "Application
// Preferences" of the settings file, each with its default. Every reading
// goes to the file, so a value takes effect where it is next used; nothing
// is kept here. A flag is on only when it is exactly 1, except
// "ZeroAsUnderline", which any value but 0 turns on.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/composition_settings.h"

namespace lawcrate {

inline constexpr const char* kPreferencesSection = "Application Preferences";

enum class Preference {
    AutoSave,
    AutoSaveMinutes,
    AutoCorrect,
    SmartDataEntry,
    EnterAsTab,
    ZeroAsUnderline,
    Display16,
    SaveDesktopOnExit,
    PrintSigning,
    ViewSigning,
    PrintInitial,
    PrintDraft,
    PrintLetterHead,
    SendRtf,
    SendDoc,
    SendTxt,
    SendZov,
    AutoScroll,
    EditorColorLo,
    EditorColorHi,
    ShowPageBreak,
    MarketingDialog,
};

struct PreferenceInfo {
    Preference preference;
    const char* key; // as the settings file spells it
    long defaultValue;
};
const std::vector<PreferenceInfo>& AllPreferences();

class Preferences {
  public:
    explicit Preferences(std::string settingsPath) : path_(std::move(settingsPath)) {}

    long value(Preference p) const;
    bool isOn(Preference p) const;
    void set(Preference p, long value);
    void setOn(Preference p, bool on) { set(p, on ? 1 : 0); }
    // Several values in one write of the file.
    void set(const std::vector<std::pair<Preference, long>>& values);

    // One accessor per value that the program reads.
    bool autoSave() const { return isOn(Preference::AutoSave); }
    long autoSaveMinutes() const { return value(Preference::AutoSaveMinutes); }
    bool autoCorrect() const { return isOn(Preference::AutoCorrect); }
    bool smartDataEntry() const { return isOn(Preference::SmartDataEntry); }
    bool enterAsTab() const { return isOn(Preference::EnterAsTab); }
    bool zeroAsUnderline() const { return isOn(Preference::ZeroAsUnderline); }
    bool autoScroll() const { return isOn(Preference::AutoScroll); }
    // The preview's highlight: red in the lowest byte.
    std::uint32_t highlightColour() const;
    void setHighlightColour(std::uint32_t colour);
    // The colour dialog's 16 custom colours ("EditorCustomColor%d_LO" and
    // "_HI"; white when not set).
    std::array<std::uint32_t, 16> customColours() const;
    void setCustomColours(const std::array<std::uint32_t, 16>& colours);

    // Whether the interview has asked once what Enter should do, and the
    // answer recorded (with "EnterAsTab").
    bool enterKeyQuestionAsked() const;
    void recordEnterKeyChoice(bool enterAsTab);
    // The repeat-series reminder, until the user asks not to see it again.
    bool showSeriesReminder() const;
    void hideSeriesReminder();

    // What composition reads of the preferences.
    CompositionSettings composition() const;

    const std::string& path() const { return path_; }

  private:
    void write(const std::vector<std::pair<std::string, std::string>>& values);
    std::string path_;
};

} // namespace lawcrate
