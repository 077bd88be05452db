#pragma once
// The "Preferences" sheet's values, page by page, as the sheet shows them
// and as confirming writes them back. Only the pages the user looked at are
// written.

#include <cstdint>

#include "app/preferences.h"

namespace lawcrate {

struct GeneralPreferences {
    bool autoSave = false, autoCorrect = true, smartDataEntry = true, enterAsTab = false,
         zeroAsUnderline = false, display16 = false, saveDesktopOnExit = false;
};
struct PrintPreferences {
    bool printSigning = true, viewSigning = false, printInitial = true, printDraft = false,
         printLetterHead = false;
};
enum class SendFormat { Rtf, Doc, Txt, Document };
struct PreviewPreferences {
    bool autoScroll = true;
    std::uint32_t highlightColour = 0x0000FF;
};

struct PreferencesSheet {
    GeneralPreferences general;
    PrintPreferences print;
    SendFormat send = SendFormat::Rtf;
    PreviewPreferences preview;
};

enum PreferencesPage : unsigned {
    kGeneralPage = 1,
    kPrintPage = 2,
    kSendPage = 4,
    kPreviewPage = 8
};

PreferencesSheet ReadPreferencesSheet(const Preferences& prefs);

// What a confirmed sheet asks of the open document and the program.
struct PreferencesEffects {
    bool refreshComposition = false; // zero display or highlight colour, at once
    bool autoSaveToggled = false;
    bool autoSaveOn = false;
};

// Writes the pages shown (a mask of PreferencesPage); General also resets
// "AutoSaveMinutes" to 10.
PreferencesEffects ConfirmPreferencesSheet(Preferences& prefs, const PreferencesSheet& sheet,
                                           unsigned pagesShown);

} // namespace lawcrate
