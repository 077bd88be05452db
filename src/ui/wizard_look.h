#pragma once
// What the document wizards share: the picture panel on the left, the
// buttons' texts, and the questions in dark blue.

#include <QString>

class QLabel;
class QWizard;
class QWizardPage;

namespace lawcrate {

// The style, the picture panel, a Help button and the buttons' texts and
// accessible names.
void ApplyWizardLook(QWizard& wizard);
// A page with the wizard's page title.
QWizardPage* NewWizardPage(const QString& title);
// A question as the wizards ask it: dark blue, 12 points, wrapped.
QLabel* NewQuestionLabel(const QString& text);
// Text beside the questions, in the dialog's own font.
QLabel* NewNoteLabel(const QString& text, const QString& accessibleName);

} // namespace lawcrate
