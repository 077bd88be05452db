#pragma once
// The interview window: lies across the top of the main window while a
// document's interview runs, the document following every answer below it.
// It shows the page model (question, rows of labels and entry controls,
// hints, buttons) and forwards what the user does to the model and the
// interview flow; the rules are theirs.

#include <QWidget>
#include <vector>

#include "app/interview_keys.h"
#include "app/interview_page_view.h"
#include "app/page_layout.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace lawcrate {

class InterviewFlow;
class Notifier;
class PageModel;
class Preferences;
class QuestionPane;
struct EnteredValue;

class InterviewWindow : public QWidget, public InterviewPageView {
    Q_OBJECT
  public:
    InterviewWindow(Preferences& preferences, Notifier& notifier, QWidget* parent = nullptr);
    ~InterviewWindow() override;

    // Shows model's pages (from now on, also while the interview starts),
    // driven by flow once it runs. Both live until detach().
    void attach(PageModel& model);
    void setFlow(InterviewFlow* flow);
    void detach();
    bool isAttached() const { return model_ != nullptr; }

    // Takes what the focused control holds into the model, as leaving it
    // would; false when the control refuses its text (it keeps the focus).
    bool storeFocusedControl();

    // The page's entry control of model control index, or null.
    QWidget* controlWidget(std::size_t index) const;
    QuestionPane* questionPane() const { return question_; }
    QuestionPane* hintPane() const { return hint_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* backButton() const { return back_; }

    // InterviewPageView
    void pageShown(const PageModel& model) override;
    void informationShown(const std::string& text) override;
    void reviewPromptShown() override;
    void closingPanelShown() override;
    void buttonsChanged(const PageModel& model) override;
    void focusControl(std::size_t index) override;
    void setBusy(bool busy, int afterMilliseconds) override;

    // Opens the list of bookmarks (the Go To A Bookmark command).
    void showBookmarks();
    QToolButton* bookmarksButton() const { return bookmarks_; }
    QLabel* bookmarkMark() const { return mark_; }

  signals:
    void previewRequested();
    void closeRequested();
    void termClicked(const QString& term, const QPoint& globalPosition);
    void helpRequested(const QString& what);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildFrame();
    void clearPage();
    void buildRows(const PageModel& model);
    QWidget* makeControl(const PageModel& model, std::size_t index, const PageCell& cell);
    void finishPage();
    void showHint(std::size_t index);
    void remindOfSeries();
    void fillPagesMenu();
    void fillBookmarksMenu();
    // The title of a page in the page and bookmark lists: its question.
    QString pageTitle(const std::string& templateName, std::uint16_t instance) const;
    void refreshBookmarkMark();
    // Back goes to the page before; there is none on the first page.
    void refreshBack();

    // Input.
    QString widgetText(std::size_t index) const;
    void setWidgetText(std::size_t index, const QString& text);
    bool leaveControl(std::size_t index);
    // Takes the control's text into the model; commit stores it as leaving does.
    bool readControl(std::size_t index, bool commit);
    bool readFocusedControl(bool commit);
    void typedInto(std::size_t index);
    void toggled(std::size_t index, bool on);
    void refuse(const EnteredValue& v, std::size_t index);
    int indexOfWidget(const QObject* widget) const;
    bool handleEnter(QObject* watched, bool ctrl);
    // AutoCorrect before a separator typed into a text box.
    void autoCorrect(QObject* watched, const QString& typed);

    // Buttons; each runs after the event that asked for it.
    void next();
    void back();
    void preview();
    void afterFlow();

    Preferences& preferences_;
    Notifier& notifier_;
    PageModel* model_ = nullptr;
    InterviewFlow* flow_ = nullptr;
    EnterKeyMode enterMode_;
    bool building_ = false;
    bool reviewing_ = false;
    bool closing_ = false;
    bool autoCorrect_ = true;
    bool busyShown_ = false; // the wait cursor is up

    QuestionPane* question_;
    QuestionPane* hint_;
    QPushButton* moreHelp_;
    QWidget* rowsHost_;
    QVBoxLayout* rowsLayout_;
    QWidget* page_ = nullptr;
    QPushButton* close_;
    QPushButton* preview_;
    QPushButton* back_;
    QPushButton* next_;
    QToolButton* deleteInstance_;
    QToolButton* pages_;
    QToolButton* bookmarks_;
    QLabel* mark_;
    QToolButton* legalHelp_;
    QToolButton* howDoI_;
    QWidget* hintBox_;
    QButtonGroup* options_ = nullptr;
    QAbstractButton* reviewYes_ = nullptr;
    std::vector<QWidget*> widgets_;  // per model control; null when not shown
    std::vector<QWidget*> tabOrder_; // the page's controls in reading order
    QListWidget* checkList_ = nullptr;
    std::vector<std::size_t> checkListItems_;
};

} // namespace lawcrate
