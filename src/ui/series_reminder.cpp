/*
 * Shows a fixed explanation of repeating questions with a symbol, a "don't show again" box and OK
 * and Help buttons; the caller reads neverAgain() after the dialog closes, however it was closed.
 */
#include "ui/series_reminder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lawcrate {

SeriesReminder::SeriesReminder(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Repeating Questions"));
    setAccessibleName(windowTitle());
    auto* symbol = new QLabel;
    // The style's standard reload icon at 32 pixels is the symbol the text refers to.
    symbol->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    symbol->setAccessibleName(QStringLiteral("Repeat symbol"));
    auto* text = new QLabel(
        QStringLiteral("The next series of questions in this document will repeat.  These "
                       "questions are designated by this symbol.\n\nEnter your information as "
                       "you would for other questions.\n\nWhen you have no more information to "
                       "enter, leave the answer blank and press Next to go to a new question."));
    text->setWordWrap(true);
    // The minimum width keeps the wrapped text from being squeezed into a tall, narrow column.
    text->setMinimumWidth(360);
    neverAgain_ = new QCheckBox(QStringLiteral("Don't show this reminder again."));
    neverAgain_->setAccessibleName(QStringLiteral("Don't show this reminder again."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Help)->setAccessibleName(QStringLiteral("Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Help emits helpRequested and then rejects, so exec() returns Rejected and the caller can
    // tell Help from OK.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        emit helpRequested();
        reject();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(symbol, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(neverAgain_);
    layout->addWidget(buttons);
    // With focus on OK, Enter accepts the dialog.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

bool SeriesReminder::neverAgain() const {
    return neverAgain_->isChecked();
}

} // namespace lawcrate
