/*
 * Moves preferences between the settings file and the sheet's pages. ReadPreferencesSheet fills
 * every page from the current values. ConfirmPreferencesSheet writes back only the pages whose
 * bits are set in pagesShown, gathers them into a single set call, and reports what the caller
 * must redo.
 */
#include "app/preferences_sheet.h"

namespace lawcrate {

PreferencesSheet ReadPreferencesSheet(const Preferences& prefs) {
    using P = Preference;
    PreferencesSheet s;
    s.general = {prefs.isOn(P::AutoSave),         prefs.isOn(P::AutoCorrect),
                 prefs.isOn(P::SmartDataEntry),   prefs.isOn(P::EnterAsTab),
                 prefs.isOn(P::ZeroAsUnderline),  prefs.isOn(P::Display16),
                 prefs.isOn(P::SaveDesktopOnExit)};
    s.print = {prefs.isOn(P::PrintSigning), prefs.isOn(P::ViewSigning), prefs.isOn(P::PrintInitial),
               prefs.isOn(P::PrintDraft), prefs.isOn(P::PrintLetterHead)};
    // The first of the formats that is on decides, as sending does.
    s.send = prefs.isOn(P::SendRtf)   ? SendFormat::Rtf
             : prefs.isOn(P::SendDoc) ? SendFormat::Doc
             : prefs.isOn(P::SendTxt) ? SendFormat::Txt
                                      : SendFormat::Document;
    s.preview = {prefs.isOn(P::AutoScroll), prefs.highlightColour()};
    return s;
}

PreferencesEffects ConfirmPreferencesSheet(Preferences& prefs, const PreferencesSheet& sheet,
                                           unsigned pagesShown) {
    using P = Preference;
    PreferencesEffects effects;
    std::vector<std::pair<Preference, long>> values;
    // Flags are written as exactly 1 or 0, matching what isOn reads as on.
    auto flag = [&values](Preference p, bool on) { values.emplace_back(p, on ? 1 : 0); };
    if (pagesShown & kGeneralPage) {
        const GeneralPreferences& g = sheet.general;
        // Compared before anything is written, since the new values reach the file only at the
        // end.
        effects.autoSaveToggled = prefs.isOn(P::AutoSave) != g.autoSave;
        effects.autoSaveOn = g.autoSave;
        flag(P::AutoSave, g.autoSave);
        flag(P::AutoCorrect, g.autoCorrect);
        flag(P::Display16, g.display16);
        flag(P::SaveDesktopOnExit, g.saveDesktopOnExit);
        flag(P::SmartDataEntry, g.smartDataEntry);
        flag(P::EnterAsTab, g.enterAsTab);
        flag(P::ZeroAsUnderline, g.zeroAsUnderline);
        // Confirming the general page always resets the auto-save interval to 10 minutes.
        values.emplace_back(P::AutoSaveMinutes, 10);
        effects.refreshComposition = true;
    }
    if (pagesShown & kPrintPage) {
        const PrintPreferences& p = sheet.print;
        flag(P::PrintSigning, p.printSigning);
        flag(P::ViewSigning, p.viewSigning);
        flag(P::PrintInitial, p.printInitial);
        flag(P::PrintDraft, p.printDraft);
        flag(P::PrintLetterHead, p.printLetterHead);
    }
    if (pagesShown & kSendPage) {
        // Exactly one of the four format flags ends up on.
        flag(P::SendRtf, sheet.send == SendFormat::Rtf);
        flag(P::SendDoc, sheet.send == SendFormat::Doc);
        flag(P::SendTxt, sheet.send == SendFormat::Txt);
        flag(P::SendZov, sheet.send == SendFormat::Document);
    }
    if (pagesShown & kPreviewPage) {
        flag(P::AutoScroll, sheet.preview.autoScroll);
        // Split into the two halves that highlightColour joins again.
        values.emplace_back(P::EditorColorLo, sheet.preview.highlightColour & 0xFFFF);
        values.emplace_back(P::EditorColorHi, sheet.preview.highlightColour >> 16);
        effects.refreshComposition = true;
    }
    // Nothing is written when no page was shown; otherwise the values of every shown page go out
    // in one write.
    if (!values.empty()) prefs.set(values);
    return effects;
}

} // namespace lawcrate
