#pragma once
// What Enter does in the interview window. The first time Enter is pressed
// on a page control, the user is asked whether Enter should move on like
// Tab; the answer is kept in the preferences.

namespace lawcrate {

class Preferences;

inline constexpr const char* kEnterKeyQuestion =
    "Do you wish to use the enter key instead of the tab key?";

enum class EnterKeyMode { NotAsked, AsUsual, AsTab };

EnterKeyMode ReadEnterKeyMode(const Preferences& preferences);
// Records the answer to kEnterKeyQuestion and returns the mode it gives.
EnterKeyMode RecordEnterKeyChoice(Preferences& preferences, bool enterAsTab);

struct EnterKeyContext {
    EnterKeyMode mode = EnterKeyMode::NotAsked;
    bool onPageControl = false; // the focus is in one of the page's entry controls
    bool onLastControl = false; // ... the last of them
    bool lastIsOption = false;  // the page ends with its options
    bool inMultiLineBox = false;
    bool ctrl = false;
    bool onDeleteButton = false; // the delete-this-repetition button
};

enum class EnterAction {
    AskFirst,    // ask kEnterKeyQuestion, record it, then decide again
    MoveOn,      // as Tab: the next control
    NewLine,     // a new line in the multi-line box
    PressDelete, // the delete-this-repetition button
    PressNext,   // the default button
};

EnterAction EnterKeyAction(const EnterKeyContext& context);

} // namespace lawcrate
