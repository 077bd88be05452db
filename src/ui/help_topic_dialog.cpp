/*
 * Builds one HTML string from the help paragraphs and shows it in a text browser above a Close
 * button. Each run of list items forms one bulleted list, and every other paragraph becomes a
 * paragraph of its own.
 */
#include "ui/help_topic_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace lawcrate {

HelpTopicDialog::HelpTopicDialog(const std::string& title,
                                 const std::vector<HelpParagraph>& paragraphs, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromStdString(title));
    setAccessibleName(QString::fromStdString(title));
    QString html;
    // Tracks whether a bulleted list is open: a list opens at the first list item of a run and
    // closes at the next plain paragraph.
    bool inList = false;
    for (const HelpParagraph& p : paragraphs) {
        if (p.listItem != inList) html += p.listItem ? "<ul>" : "</ul>";
        inList = p.listItem;
        // Escaped so that angle brackets and ampersands in the help text show as written.
        const QString text = QString::fromStdString(p.text).toHtmlEscaped();
        html += p.listItem ? "<li>" + text + "</li>" : "<p>" + text + "</p>";
    }
    // Closes the list when the paragraphs end inside one.
    if (inList) html += "</ul>";
    auto* text = new QTextBrowser(this);
    text->setAccessibleName(QStringLiteral("Topic text"));
    text->setHtml(html);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(560, 520);
}

} // namespace lawcrate
