#include "ui/wizard_look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QWizard>
#include <utility>

#include "ui/svg_picture.h"

namespace lawcrate {

void ApplyWizardLook(QWizard& wizard) {
    // The classic style keeps the picture beside every page, not only the
    // first and the last.
    wizard.setWizardStyle(QWizard::ClassicStyle);
    wizard.setOption(QWizard::HaveHelpButton);
    wizard.setPixmap(QWizard::WatermarkPixmap,
                     RenderSvg(QStringLiteral(":/artwork/wizard-panel.svg"), QSize(150, 330),
                               qApp->devicePixelRatio()));
    // Wide enough for every page's question on as few lines as it was
    // written for, so that the window keeps its size from page to page.
    wizard.setMinimumWidth(600);
    wizard.setButtonText(QWizard::BackButton, QStringLiteral("&Back"));
    wizard.setButtonText(QWizard::NextButton, QStringLiteral("&Next"));
    wizard.setButtonText(QWizard::FinishButton, QStringLiteral("Finish"));
    wizard.setButtonText(QWizard::CancelButton, QStringLiteral("Cancel"));
    wizard.setButtonText(QWizard::HelpButton, QStringLiteral("Help"));
    const std::pair<QWizard::WizardButton, const char*> names[] = {
        {QWizard::BackButton, "Back"},
        {QWizard::NextButton, "Next"},
        {QWizard::FinishButton, "Finish"},
        {QWizard::CancelButton, "Cancel"},
        {QWizard::HelpButton, "Help"}};
    for (const auto& [which, name] : names)
        wizard.button(which)->setAccessibleName(QString::fromLatin1(name));
    wizard.setAccessibleName(wizard.windowTitle());
}

QWizardPage* NewWizardPage(const QString& title) {
    auto* page = new QWizardPage;
    page->setTitle(title);
    page->setAccessibleName(title);
    return page;
}

QLabel* NewQuestionLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    // Dark blue only while enabled, so that a question that does not apply greys.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    label->setPalette(palette);
    label->setAccessibleName(text);
    return label;
}

QLabel* NewNoteLabel(const QString& text, const QString& accessibleName) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAccessibleName(accessibleName);
    return label;
}

} // namespace lawcrate
