/*
 * Turns the stored Enter-key answer into a mode, records new answers, and decides from the mode
 * and the focus what one Enter press does.
 */
#include "app/interview_keys.h"

#include "app/preferences.h"

namespace lawcrate {

EnterKeyMode ReadEnterKeyMode(const Preferences& preferences) {
    if (!preferences.enterKeyQuestionAsked()) return EnterKeyMode::NotAsked;
    return preferences.enterAsTab() ? EnterKeyMode::AsTab : EnterKeyMode::AsUsual;
}

EnterKeyMode RecordEnterKeyChoice(Preferences& preferences, bool enterAsTab) {
    preferences.recordEnterKeyChoice(enterAsTab);
    return enterAsTab ? EnterKeyMode::AsTab : EnterKeyMode::AsUsual;
}

EnterAction EnterKeyAction(const EnterKeyContext& c) {
    if (c.inMultiLineBox && c.ctrl) return EnterAction::NewLine;
    // On the page's last control Enter always finishes the page.
    const bool movesOn = c.onPageControl && !c.onLastControl;
    // When the page ends with its options, an unasked Enter does not ask but presses the delete or
    // default button.
    if (c.mode == EnterKeyMode::NotAsked && movesOn && !c.lastIsOption)
        return EnterAction::AskFirst;
    if (c.mode == EnterKeyMode::AsTab && movesOn) return EnterAction::MoveOn;
    if (c.onDeleteButton) return EnterAction::PressDelete;
    return EnterAction::PressNext;
}

} // namespace lawcrate
