#pragma once
// A topic of a template's help file shown in a window of its own: the
// signing instructions after a document is printed, when the preferences
// ask for them.

#include <QDialog>

#include "document/help_topics.h"

namespace lawcrate {

class HelpTopicDialog : public QDialog {
    Q_OBJECT
  public:
    HelpTopicDialog(const std::string& title, const std::vector<HelpParagraph>& paragraphs,
                    QWidget* parent = nullptr);
};

} // namespace lawcrate
