/*
 * Runs the interview window. buildFrame makes the fixed frame once: question pane, hint box,
 * navigation buttons and menus. The page's controls are rebuilt whenever pageShown,
 * informationShown, reviewPromptShown or closingPanelShown is called. Typing and clicks go to the
 * attached PageModel through enter, and accepted values are committed to the InterviewFlow.
 * Leaving a control, and Next, Back, Preview, Close and the menus, first read the focused control
 * and any box the model has not taken, and they stop if the model refuses. building_ turns off all
 * such handling while widgets are made or destroyed. After each flow call, afterFlow passes on the
 * preview or close requests the model holds.
 */
#include "ui/interview_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "app/auto_correct.h"
#include "app/page_model.h"
#include "app/preferences.h"
#include "interview/interview_flow.h"
#include "platform/encoding.h"
#include "template/template_file.h"
#include "ui/cp1252_text.h"
#include "ui/entry_controls.h"
#include "ui/question_pane.h"
#include "ui/series_reminder.h"

namespace lawcrate {

namespace {

// Each caption is emitted as it stands through helpRequested when chosen, so the receiver is given
// these exact texts.
constexpr const char* kHowDoI[] = {
    "Use the Document Interview?",
    "Work with repeating questions?",
    "Find background information on a document?",
    "Print a list of questions for this document?",
    "Return to the Main Screen?",
    "More...",
};

constexpr const char* kLegalHelp[] = {
    "Document Information",
    "The Lexipedia Law Dictionary",
};

} // namespace

InterviewWindow::InterviewWindow(Preferences& preferences, Notifier& notifier, QWidget* parent)
    : QWidget(parent), preferences_(preferences), notifier_(notifier),
      enterMode_(ReadEnterKeyMode(preferences)) {
    setAccessibleName(QStringLiteral("Interview"));
    setObjectName(QStringLiteral("interview"));
    buildFrame();
}

InterviewWindow::~InterviewWindow() {
    // Detaching clears the model's view pointer, so the model is not left pointing at a destroyed
    // window.
    detach();
}

void InterviewWindow::buildFrame() {
    setAutoFillBackground(true);
    // A steady height from page to page: 220 pixels at 96 dots per inch.
    setMinimumHeight(logicalDpiY() * 220 / 96);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(12);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    auto* top = new QHBoxLayout;
    deleteInstance_ = new QToolButton;
    deleteInstance_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    deleteInstance_->setText(QStringLiteral("Delete"));
    deleteInstance_->setToolTip(QStringLiteral("Delete this repetition"));
    deleteInstance_->setAccessibleName(QStringLiteral("Delete this repetition"));
    deleteInstance_->setObjectName(QStringLiteral("delete-repetition"));
    deleteInstance_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    deleteInstance_->hide();
    connect(deleteInstance_, &QToolButton::clicked, this, [this] {
        if (!flow_) return;
        // The flow removes the repetition; afterFlow then passes on any preview or close request
        // this caused.
        flow_->PressDeleteInstance();
        afterFlow();
    });
    question_ = new QuestionPane;
    question_->setMinimumHeight(fontMetrics().height() * 3);
    mark_ = new QLabel;
    mark_->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24));
    mark_->setToolTip(QStringLiteral("This page has a bookmark"));
    mark_->setAccessibleName(QStringLiteral("Bookmarked page"));
    mark_->hide();
    top->addWidget(deleteInstance_, 0, Qt::AlignTop);
    top->addWidget(question_, 1);
    top->addWidget(mark_, 0, Qt::AlignTop);
    left->addLayout(top, 1);

    rowsHost_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    left->addWidget(rowsHost_);
    left->addStretch(0);

    auto* buttons = new QHBoxLayout;
    auto button = [this](const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), caption);
        b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        // Only Next is the default button. Enter on the other buttons is sorted out in handleEnter
        // through the event filter.
        b->setAutoDefault(false);
        return b;
    };
    close_ = button(QStringLiteral("&Close"), QStyle::SP_DialogCloseButton);
    preview_ = button(QStringLiteral("&Preview"), QStyle::SP_FileDialogContentsView);
    back_ = button(QStringLiteral("&Back"), QStyle::SP_ArrowBack);
    next_ = button(QStringLiteral("&Next"), QStyle::SP_ArrowForward);
    // Right-to-left layout puts the arrow icon after the word.
    next_->setLayoutDirection(Qt::RightToLeft); // the arrow after the word
    next_->setDefault(true);
    buttons->addWidget(close_);
    buttons->addWidget(preview_);
    buttons->addStretch(1);
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    left->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, [this] {
        // The window is not closed while the focused control holds a refused answer.
        if (storeFocusedControl()) emit closeRequested();
    });
    connect(preview_, &QPushButton::clicked, this, &InterviewWindow::preview);
    connect(back_, &QPushButton::clicked, this, &InterviewWindow::back);
    connect(next_, &QPushButton::clicked, this, &InterviewWindow::next);

    auto* right = new QVBoxLayout;
    hintBox_ = new QFrame;
    static_cast<QFrame*>(hintBox_)->setFrameShape(QFrame::StyledPanel);
    hintBox_->setAutoFillBackground(true);
    QPalette p = hintBox_->palette();
    // The hint box takes the base colour of text fields. The hint pane's backgrounds are left
    // unfilled so that this colour shows through.
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    hintBox_->setPalette(p);
    auto* hintLayout = new QVBoxLayout(hintBox_);
    hint_ = new QuestionPane;
    hint_->setAccessibleName(QStringLiteral("Hint"));
    hint_->viewport()->setAutoFillBackground(false);
    hint_->widget()->setAutoFillBackground(false);
    moreHelp_ = new QPushButton(QStringLiteral("Click here for more help with this question"));
    moreHelp_->setAccessibleName(moreHelp_->text());
    moreHelp_->setAutoDefault(false);
    moreHelp_->hide();
    connect(moreHelp_, &QPushButton::clicked, this,
            [this] { emit helpRequested(QStringLiteral("Document Information")); });
    hintLayout->addWidget(hint_, 1);
    hintLayout->addWidget(moreHelp_, 0, Qt::AlignHCenter);
    right->addWidget(hintBox_, 1);

    auto* menus = new QHBoxLayout;
    // A generic lambda, so it takes both caption arrays whatever their length.
    auto menuButton = [this](const QString& caption, const auto& entries) {
        auto* b = new QToolButton;
        b->setText(caption);
        b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto* menu = new QMenu(b);
        for (const char* e : entries) {
            const QString text = QString::fromUtf8(e);
            menu->addAction(text, this, [this, text] { emit helpRequested(text); });
        }
        b->setMenu(menu);
        return b;
    };
    legalHelp_ = menuButton(QStringLiteral("&Legal Help"), kLegalHelp);
    howDoI_ = menuButton(QStringLiteral("&How do I..."), kHowDoI);
    pages_ = new QToolButton;
    pages_->setText(QStringLiteral("Pa&ges"));
    pages_->setAccessibleName(QStringLiteral("Pages"));
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->setToolTip(QStringLiteral("Go back to a page answered before"));
    pages_->setPopupMode(QToolButton::InstantPopup);
    pages_->setMenu(new QMenu(pages_));
    // The menus are filled as they open, so they reflect the flow at that moment.
    connect(pages_->menu(), &QMenu::aboutToShow, this, &InterviewWindow::fillPagesMenu);
    bookmarks_ = new QToolButton;
    bookmarks_->setText(QStringLiteral("Book&marks"));
    bookmarks_->setAccessibleName(QStringLiteral("Bookmarks"));
    bookmarks_->setObjectName(QStringLiteral("bookmarks"));
    bookmarks_->setToolTip(QStringLiteral("Mark this page, or go to a page you marked"));
    bookmarks_->setPopupMode(QToolButton::InstantPopup);
    bookmarks_->setMenu(new QMenu(bookmarks_));
    connect(bookmarks_->menu(), &QMenu::aboutToShow, this, &InterviewWindow::fillBookmarksMenu);
    menus->addStretch(1);
    menus->addWidget(bookmarks_);
    menus->addWidget(pages_);
    menus->addWidget(legalHelp_);
    menus->addWidget(howDoI_);
    right->addLayout(menus);

    outer->addLayout(left, 6);
    outer->addLayout(right, 5);

    connect(question_, &QuestionPane::termClicked, this, &InterviewWindow::termClicked);
    connect(hint_, &QuestionPane::termClicked, this, &InterviewWindow::termClicked);
    // Filtered so that handleEnter sees Enter on these buttons.
    for (QWidget* w : {static_cast<QWidget*>(close_), static_cast<QWidget*>(preview_),
                       static_cast<QWidget*>(back_), static_cast<QWidget*>(next_),
                       static_cast<QWidget*>(deleteInstance_)})
        w->installEventFilter(this);
}

void InterviewWindow::attach(PageModel& model) {
    // A previous model is released first, so only one model ever holds this window as its view.
    if (model_ && model_ != &model) model_->setView(nullptr);
    model_ = &model;
    model.setView(this);
}

void InterviewWindow::setFlow(InterviewFlow* flow) {
    flow_ = flow;
    refreshBack();
}

void InterviewWindow::refreshBack() {
    if (!model_) return;
    const bool pageBefore = flow_ && flow_->pagePosition() > 1;
    // Back stays usable past the first page, and on the review and closing panels, even when the
    // model itself does not enable it.
    back_->setEnabled(model_->backEnabled() || pageBefore || reviewing_ || closing_);
}

void InterviewWindow::detach() {
    building_ = true;
    // building_ is set so that focus-out events from controls being destroyed do not read them
    // into the model.
    clearPage();
    building_ = false;
    if (model_) model_->setView(nullptr);
    model_ = nullptr;
    flow_ = nullptr;
}

// --- Pages ---

void InterviewWindow::clearPage() {
    // building_ is restored to its earlier value rather than cleared, so a caller that is already
    // building stays in that state. Every pointer into the page is dropped before the page is
    // deleted, so nothing looks one up while its widgets go.
    const bool wasBuilding = building_;
    building_ = true;
    widgets_.clear();
    tabOrder_.clear();
    checkList_ = nullptr;
    checkListItems_.clear();
    options_ = nullptr;
    reviewYes_ = nullptr;
    delete page_; // its controls and their filters go with it
    page_ = nullptr;
    building_ = wasBuilding;
}

void InterviewWindow::pageShown(const PageModel& model) {
    building_ = true;
    // Both panel flags are cleared before anything else, because showHint and refreshBack read
    // them.
    reviewing_ = closing_ = false;
    clearPage();
    question_->showText(model.question());
    hintBox_->show();
    autoCorrect_ = preferences_.autoCorrect();
    rowsHost_->show();
    buildRows(model);
    page_->show(); // a child added to a window already on screen
    building_ = false;
    // Runs after building_ is cleared, so the first control's focus event shows its hint.
    finishPage();
    if (model.page().seriesPage) remindOfSeries();
}

void InterviewWindow::finishPage() {
    refreshBack();
    refreshBookmarkMark();
    // The keyboard goes through the page in reading order, then the buttons.
    std::vector<QWidget*> order = tabOrder_;
    for (QWidget* b :
         {static_cast<QWidget*>(close_), static_cast<QWidget*>(preview_),
          static_cast<QWidget*>(back_), static_cast<QWidget*>(next_), static_cast<QWidget*>(pages_),
          static_cast<QWidget*>(legalHelp_), static_cast<QWidget*>(howDoI_)})
        order.push_back(b);
    // Each widget is chained to the next, so Tab runs through the page's controls and then through
    // the buttons.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    if (!tabOrder_.empty()) {
        tabOrder_.front()->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(tabOrder_.front())) edit->selectAll();
        const int first = indexOfWidget(tabOrder_.front());
        // The first control is normally a page control. If it cannot be mapped to one, the hint of
        // control 0 is shown.
        showHint(first >= 0 ? std::size_t(first) : 0);
    } else {
        next_->setFocus(Qt::OtherFocusReason);
        hint_->showPlainText({});
    }
}

// Once a run, as the first repeating questions come up, unless the user
// asked not to see it again. Shown after the page, over it.
void InterviewWindow::remindOfSeries() {
    // Static, so the reminder appears once per run across every interview window.
    static bool shownThisRun = false;
    if (shownThisRun || !preferences_.showSeriesReminder()) return;
    shownThisRun = true;
    // Deferred so that the dialog opens after the page is on screen and pageShown has returned.
    QTimer::singleShot(0, this, [this] {
        SeriesReminder reminder(this);
        connect(&reminder, &SeriesReminder::helpRequested, this,
                [this] { emit helpRequested(QStringLiteral("Work with repeating questions?")); });
        reminder.exec();
        // Saved in the preferences, so the reminder stays away in later runs as well.
        if (reminder.neverAgain()) preferences_.hideSeriesReminder();
    });
}

void InterviewWindow::showHint(std::size_t index) {
    // The review and closing panels keep their own fixed hint texts.
    if (!model_ || reviewing_ || closing_) return;
    hint_->showPlainText(fromCp1252(model_->hint(index)), false);
    moreHelp_->setVisible(model_->hintOffersHelp(index));
}

void InterviewWindow::informationShown(const std::string& text) {
    building_ = true;
    clearPage();
    building_ = false;
    reviewing_ = closing_ = false;
    question_->showPlainText(fromCp1252(text));
    hintBox_->hide();
    mark_->hide();
    refreshBack();
    next_->setFocus(Qt::OtherFocusReason);
}

void InterviewWindow::reviewPromptShown() {
    // building_ stays set until the Yes and No options exist, so their creation reaches no model
    // code.
    building_ = true;
    clearPage();
    reviewing_ = true;
    closing_ = false;
    question_->showPlainText(QString::fromLatin1(kReviewPromptText));
    mark_->hide();
    hint_->showPlainText(
        QStringLiteral(
            "Choose Yes to see the questions whose answers are incomplete, or No to go on."),
        false);
    moreHelp_->hide();
    page_ = new QWidget(rowsHost_);
    rowsLayout_->addWidget(page_);
    auto* rows = new QVBoxLayout(page_);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* yes = new QRadioButton(QStringLiteral("&Yes"));
    auto* no = new QRadioButton(QStringLiteral("N&o"));
    yes->setAccessibleName(QStringLiteral("Yes"));
    no->setAccessibleName(QStringLiteral("No"));
    // Yes is chosen by default, so Next with no other choice answers Yes.
    yes->setChecked(true);
    options_ = new QButtonGroup(page_);
    options_->addButton(yes);
    options_->addButton(no);
    rows->addWidget(yes);
    rows->addWidget(no);
    page_->show();
    // next reads this option to answer the review prompt.
    reviewYes_ = yes;
    yes->installEventFilter(this);
    no->installEventFilter(this);
    building_ = false;
    refreshBack();
    yes->setFocus(Qt::OtherFocusReason);
}

void InterviewWindow::closingPanelShown() {
    building_ = true;
    clearPage();
    building_ = false;
    reviewing_ = false;
    closing_ = true;
    mark_->hide();
    question_->showPlainText(QString::fromLatin1(kClosingTitle) + QStringLiteral("\n\n") +
                             QString::fromLatin1(kClosingText));
    hint_->showPlainText(
        QStringLiteral("Press Back to change an answer, or Next to see the document."), false);
    moreHelp_->hide();
    refreshBack();
    next_->setFocus(Qt::OtherFocusReason);
}

void InterviewWindow::buttonsChanged(const PageModel& model) {
    refreshBack();
    deleteInstance_->setVisible(model.deleteShown());
    deleteInstance_->setEnabled(model.deleteEnabled());
}

void InterviewWindow::focusControl(std::size_t index) {
    QWidget* w = controlWidget(index);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

void InterviewWindow::setBusy(bool busy, int) {
    // The override cursor stacks, so busyShown_ keeps each set paired with exactly one restore.
    if (busy == busyShown_) return;
    busyShown_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The title is the question text up to any [DIALOG] part, with bracketed parts removed and spaces
// simplified. Text longer than 60 characters is cut to 57 followed by "...". Empty text falls back
// to the template name. Instance 0 adds nothing, and instance 2 adds " (3)". model_ is used here
// without a check; both callers check it before calling.
QString InterviewWindow::pageTitle(const std::string& templateName, std::uint16_t instance) const {
    QString title = fromCp1252(templateName);
    if (const CIVQTemplate* q =
            model_->tmpl().info().questionTemplates.FindQuestionTemplate(templateName)) {
        QString text = fromCp1252(q->questionText).section(QStringLiteral("[DIALOG]"), 0, 0);
        text.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
        text = text.simplified();
        if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
        if (!text.isEmpty()) title = text;
    }
    if (instance) title += QStringLiteral(" (%1)").arg(instance + 1);
    return title;
}

void InterviewWindow::fillBookmarksMenu() {
    QMenu* menu = bookmarks_->menu();
    menu->clear();
    if (!flow_ || !model_) return;
    QAction* add = menu->addAction(QStringLiteral("&Add A Bookmark"), this, [this] {
        if (flow_ && flow_->AddBookmark()) refreshBookmarkMark();
    });
    // A bookmark can be added only on a question page, and only when the flow allows it.
    add->setEnabled(model_->panel() == PageModel::Panel::Question && flow_->CanAddBookmark());
    const InterviewBookmarks& marks = flow_->bookmarks();
    if (!marks.empty()) menu->addSeparator();
    // The most recent first.
    for (std::size_t n = marks.size(); n-- > 0;) {
        const Bookmark& b = marks.at(n);
        // pagePosition counts from 1. Position 0, or any position past the pages answered, has no
        // page and is left out.
        if (b.pagePosition == 0 || b.pagePosition > flow_->pages().size()) continue;
        const CIVQData& p = *flow_->pages()[b.pagePosition - 1u];
        menu->addAction(
            QStringLiteral("&%1. %2").arg(n + 1).arg(pageTitle(p.templateName, p.instance)), this,
            [this, n] {
                // The focused answer is committed before the jump; if it is refused, the window
                // stays where it is.
                if (!flow_ || !readFocusedControl(true)) return;
                flow_->GoToBookmark(n);
                afterFlow();
            });
    }
}

void InterviewWindow::showBookmarks() {
    bookmarks_->showMenu();
}

void InterviewWindow::refreshBookmarkMark() {
    mark_->setVisible(flow_ && model_ && model_->panel() == PageModel::Panel::Question &&
                      flow_->ShownPageIsBookmarked());
}

void InterviewWindow::fillPagesMenu() {
    QMenu* menu = pages_->menu();
    menu->clear();
    if (!flow_ || !model_) return;
    const auto& pages = flow_->pages();
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const CIVQData& p = *pages[k];
        QString title = pageTitle(p.templateName, p.instance);
        if (!p.complete) title += QStringLiteral("  - incomplete");
        // k counts from 0, and the label shows k + 1.
        menu->addAction(QStringLiteral("&%1. %2").arg(k + 1).arg(title), this, [this, k] {
            // k is checked again after storing, against the page list as it stands then.
            if (!flow_ || !storeFocusedControl() || k >= flow_->pages().size()) return;
            flow_->ShowPageAt(k, flow_->pages()[k]->instance, nullptr);
            afterFlow();
        });
    }
    if (pages.empty()) menu->addAction(QStringLiteral("No pages yet"))->setEnabled(false);
}

// --- Input ---

QWidget* InterviewWindow::controlWidget(std::size_t index) const {
    return index < widgets_.size() ? widgets_[index] : nullptr;
}

// Climbs from the widget through its parents, so a child such as a box's edit line maps to its
// control. The check list maps to the control of its current row. The climb stops at page_, and -1
// means no control.
int InterviewWindow::indexOfWidget(const QObject* widget) const {
    for (const QObject* o = widget; o; o = o->parent()) {
        if (o == checkList_) {
            const int row = checkList_->currentRow();
            return row >= 0 && std::size_t(row) < checkListItems_.size() ? int(checkListItems_[row])
                                                                         : -1;
        }
        for (std::size_t i = 0; i < widgets_.size(); ++i)
            if (widgets_[i] == o) return int(i);
        if (o == page_) break;
    }
    return -1;
}

void InterviewWindow::typedInto(std::size_t index) {
    if (building_ || !model_ || !flow_) return;
    // Each accepted keystroke is committed at once. A refused text is only reported when the
    // control is left.
    const EnteredValue v = model_->enter(index, toCp1252(widgetText(index)));
    if (v.accepted()) flow_->CommitControl(index);
}

void InterviewWindow::toggled(std::size_t index, bool on) {
    if (building_ || !model_ || !flow_) return;
    // Options and check boxes are stored as the words "yes" and "no".
    const EnteredValue v = model_->enter(index, on ? "yes" : "no");
    if (v.accepted()) flow_->CommitControl(index);
}

bool InterviewWindow::leaveControl(std::size_t index) {
    return readControl(index, true);
}

// Returns true when there is nothing to read, so callers carry on. A number box is formatted
// before the read. A refusal shows a message and returns false. An accepted text is written back
// in the form the model returned.
bool InterviewWindow::readControl(std::size_t index, bool commit) {
    if (building_ || !model_ || !flow_ || index >= widgets_.size() || !widgets_[index]) return true;
    QWidget* w = widgets_[index];
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || w == checkList_)
        return true; // stored as they are clicked
    if (auto* number = qobject_cast<NumberLineEdit*>(w)) number->prepareForReading();
    const EnteredValue v = model_->enter(index, toCp1252(widgetText(index)));
    if (!v.accepted()) {
        refuse(v, index);
        return false;
    }
    setWidgetText(index, fromCp1252(v.text));
    if (commit) flow_->CommitControl(index);
    return true;
}

void InterviewWindow::refuse(const EnteredValue& v, std::size_t index) {
    const std::string caption = v.refusalCaption.empty() ? "Lawcrate" : v.refusalCaption;
    // After the event that left the control: the message box takes the focus.
    QTimer::singleShot(0, this, [this, text = v.refusal, caption, index] {
        notifier_.notify(text, caption, NotifyButtons::Ok, NotifyIcon::Error);
        focusControl(index);
    });
}

bool InterviewWindow::storeFocusedControl() {
    return readFocusedControl(true);
}

bool InterviewWindow::readFocusedControl(bool commit) {
    // The review and closing panels have no answers to read.
    if (!model_ || reviewing_ || closing_) return true;
    const int index = indexOfWidget(window()->focusWidget());
    if (index >= 0 && !readControl(std::size_t(index), commit)) return false;
    // Any other box whose text the model has not taken yet (its leaving was
    // not seen, as when another window had the focus) is read as well.
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (int(i) == index || !widgets_[i] || widgets_[i] == checkList_) continue;
        if (qobject_cast<QAbstractButton*>(widgets_[i])) continue;
        const QString shown = widgetText(i);
        // A box whose shown text already matches the model is skipped, so only unread changes are
        // checked again.
        if (toCp1252(shown) != model_->pageControls()[i].text && !readControl(i, commit))
            return false;
    }
    return true;
}

bool InterviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // While a page is built or torn down, focus and key events reach no model code.
    if (building_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const int index = indexOfWidget(watched);
        if (index >= 0) showHint(std::size_t(index));
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A pop-up (the calendar, a list) or another window does not leave the control.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
        const int index = indexOfWidget(watched);
        if (index >= 0) leaveControl(std::size_t(index));
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Runs before the widget takes the key, so a separator corrects the word before the caret
        // and is then inserted after it.
        if (autoCorrect_ && !key->text().isEmpty()) autoCorrect(watched, key->text());
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (handleEnter(watched, key->modifiers() & Qt::ControlModifier)) return true;
        } else if (key->key() == Qt::Key_Escape) {
            // Escape is swallowed on every filtered control.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void InterviewWindow::autoCorrect(QObject* watched, const QString& typed) {
    const std::string c = toCp1252(typed.left(1));
    // Only the first character typed counts, and only when it is a single Windows-1252 word
    // separator.
    if (c.size() != 1 || !IsWordSeparator(c[0])) return;
    // Plain text boxes only: masked, date and number boxes take no words.
    if (qobject_cast<MaskedLineEdit*>(watched) || qobject_cast<DateLineEdit*>(watched) ||
        qobject_cast<NumberLineEdit*>(watched))
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        const auto fix = AutoCorrectOnSeparator(toCp1252(edit->text().left(edit->cursorPosition())),
                                                edit->hasSelectedText());
        if (!fix) return;
        // Selects the fix's remove count of characters back from the caret and types the
        // replacement over them.
        edit->cursorBackward(true, int(fix->remove));
        edit->insert(fromCp1252(fix->insert));
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(watched)) {
        QTextCursor cursor = box->textCursor();
        const QString before = box->toPlainText().left(cursor.position());
        const auto fix = AutoCorrectOnSeparator(toCp1252(before), cursor.hasSelection());
        if (!fix) return;
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(fix->remove));
        cursor.insertText(fromCp1252(fix->insert));
    }
}

bool InterviewWindow::handleEnter(QObject* watched, bool ctrl) {
    // An open list or calendar takes its own Enter.
    if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view()->isVisible())
        return false;
    EnterKeyContext c;
    c.mode = enterMode_;
    const int index = indexOfWidget(watched);
    // The review's Yes and No have no control index, so they count as off the page.
    c.onPageControl = index >= 0; // the review's Yes and No finish their page
    QWidget* w = index >= 0 ? widgets_[std::size_t(index)] : qobject_cast<QWidget*>(watched);
    c.onLastControl = !tabOrder_.empty() && w == tabOrder_.back();
    c.lastIsOption = !tabOrder_.empty() && qobject_cast<QRadioButton*>(tabOrder_.back());
    c.inMultiLineBox = qobject_cast<QPlainTextEdit*>(w) != nullptr;
    c.ctrl = ctrl;
    c.onDeleteButton = watched == deleteInstance_;
    EnterAction action = EnterKeyAction(c);
    // The user is asked once, the answer is recorded as the new mode, and the action is worked out
    // again under that mode.
    if (action == EnterAction::AskFirst) {
        const bool yes = notifier_.notify(kEnterKeyQuestion, "Lawcrate", NotifyButtons::YesNo,
                                          NotifyIcon::Question) == NotifyAnswer::Yes;
        enterMode_ = RecordEnterKeyChoice(preferences_, yes);
        c.mode = enterMode_;
        action = EnterKeyAction(c);
        // The question box had the focus; the window takes it back.
        window()->activateWindow();
        if (w) w->setFocus(Qt::OtherFocusReason);
    }
    switch (action) {
    case EnterAction::AskFirst:
    // Returning false lets the widget have the Enter itself, for example a new line in a
    // multi-line box.
    case EnterAction::NewLine:
        return false;
    case EnterAction::MoveOn: {
        // The next control of the page, as Tab goes.
        const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), w);
        if (at != tabOrder_.end() && at + 1 != tabOrder_.end())
            (*(at + 1))->setFocus(Qt::TabFocusReason);
        else
            focusNextChild();
        return true;
    }
    case EnterAction::PressDelete:
        // Deferred so the click comes after this key event has been handled.
        QTimer::singleShot(0, deleteInstance_, &QToolButton::click);
        return true;
    case EnterAction::PressNext:
        // Buttons on the row take Enter as a press of themselves.
        if (auto* b = qobject_cast<QAbstractButton*>(watched);
            b && index < 0 && b != reviewYes_ && !qobject_cast<QRadioButton*>(b)) {
            QTimer::singleShot(0, b, &QAbstractButton::click);
            return true;
        }
        QTimer::singleShot(0, this, &InterviewWindow::next);
        return true;
    }
    return false;
}

// --- Buttons ---

void InterviewWindow::next() {
    if (!model_ || !flow_) return;
    if (reviewing_)
        model_->answerReviewPrompt(reviewYes_ && reviewYes_->isChecked());
    else if (!readFocusedControl(false)) // Next stores the whole page
        return;
    flow_->NextPage();
    afterFlow();
}

void InterviewWindow::back() {
    if (!model_ || !flow_ || !readFocusedControl(false)) return;
    flow_->BackPage();
    afterFlow();
}

void InterviewWindow::preview() {
    if (!model_ || !flow_ || !storeFocusedControl()) return;
    flow_->LeaveForPreview();
    emit previewRequested();
}

void InterviewWindow::afterFlow() {
    if (!model_) return;
    // model_ is checked again after the first emit, because a receiver of previewRequested may
    // detach the window.
    if (model_->takePreviewRequest()) emit previewRequested();
    if (model_ && model_->takeCloseRequest()) emit closeRequested();
}

} // namespace lawcrate
