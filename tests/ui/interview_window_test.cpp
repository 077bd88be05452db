// The interview window, driven through the real main window as a user
// drives it: typing, Tab, Enter and clicks. After each journey the document
// is compared with what lawcrate-cli assembles from the same answers.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "app/document_session.h"
#include "app/page_model.h"
#include "authoring/template_compiler.h"
#include "cli/assemble_command.h"
#include "document/document_text.h"
#include "interview/interview_flow.h"
#include "modal_windows.h"
#include "platform/program_folders.h"
#include "support/bundled_templates.h"
#include "support/recording_notifier.h"
#include "ui/calculator_popup.h"
#include "ui/definition_popup.h"
#include "ui/entry_controls.h"
#include "ui/interview_window.h"
#include "ui/main_window.h"
#include "ui/question_pane.h"
#include "ui/series_reminder.h"
#include "window_test_folder.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

using testing::Folder;
using testing::startIn;
using testing::whenModal;

// The control with the keyboard focus in the main window. (Without a window
// manager a closed pop-up may leave no window active.)
QWidget* focused() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(top) && top->isVisible()) return top->focusWidget();
    return nullptr;
}

template <class T = QWidget> T* field(MainWindow& window, const char* token) {
    return window.interviewWindow()->findChild<T*>(QStringLiteral("field-") +
                                                   QString::fromLatin1(token));
}

// Types into the control that has the focus, then presses a key.
void type(const QString& text, Qt::Key then = Qt::Key_Tab) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClicks(focused(), text);
    QTest::keyClick(focused(), then);
    // Enter presses Next after the key's own event.
    QApplication::processEvents();
}

std::string documentText(MainWindow& window) {
    return window.session().document().text()->control().text();
}

QString question(MainWindow& window) {
    return window.interviewWindow()->questionPane()->plainText();
}

// The text of the document lawcrate-cli assembles from answers.
std::string assembled(const Folder& folder, const QString& templatePath, const std::string& json) {
    const fs::path answers = folder.dir / "answers.json";
    const fs::path out = folder.dir / "assembled.lcr";
    std::ofstream(answers) << json;
    std::ostringstream o, e;
    EXPECT_EQ(
        runAssemble({templatePath.toStdString(), "--answers", answers.string(), "-o", out.string()},
                    o, e),
        0)
        << e.str();
    testing::RecordingNotifier notifier;
    SessionDocumentHost host;
    DocumentSession session(notifier, host, folder.settings());
    EXPECT_TRUE(session.openDocument(out.string()));
    return session.document().text()->control().text();
}

// Every control of the interview that takes the keyboard has a name that a
// screen reader can say.
void expectNamedControls(MainWindow& window) {
    int named = 0;
    for (QWidget* w : window.interviewWindow()->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus) continue;
        if (w->parentWidget() && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                  qobject_cast<QAbstractScrollArea*>(w->parentWidget())))
            continue; // the parts of a list or a scrolling box: the box has the name
        EXPECT_FALSE(w->accessibleName().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " on "
            << question(window).left(40).toStdString();
        ++named;
    }
    EXPECT_GE(named, 8) << "the page's controls and the window's buttons";
}

TEST(InterviewWindow, APromissoryNoteIsAnsweredFromTheFirstPageToThePreview) {
    const Folder folder;
    const QString note = folder.bundled("PMNOTE");
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.newDocument(note));
    InterviewWindow& interview = *window.interviewWindow();
    ASSERT_EQ(window.mode(), ApplicationMode::Interview);
    ASSERT_TRUE(interview.isVisible());
    EXPECT_TRUE(question(window).startsWith("Who is lending the money?"));
    EXPECT_FALSE(interview.backButton()->isEnabled());
    expectNamedControls(window);

    // The first box has the focus; its hint shows beside it.
    ASSERT_EQ(focused(), field(window, "LNAM"));
    EXPECT_TRUE(interview.hintPane()->plainText().startsWith("Enter the lender's full legal name"));
    QTest::keyClicks(focused(), "Lena Lender");
    EXPECT_NE(documentText(window).find("Lena Lender"), std::string::npos)
        << "the document follows as the user types";
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), field(window, "LADR")) << "Tab goes on in reading order";
    EXPECT_TRUE(interview.hintPane()->plainText().startsWith("The street address"));
    type("1 Main Street");
    type("Springfield");
    type("Illinois");
    type("62701", Qt::Key_Return); // Enter on the last control presses Next

    EXPECT_TRUE(question(window).startsWith("Who is borrowing the money?"));
    EXPECT_TRUE(interview.backButton()->isEnabled());
    type("Bob Borrower");
    type("2 Elm Street");
    type("Shelbyville");
    type("Illinois");
    type("62565", Qt::Key_Return);

    // The question names the borrower answered before.
    EXPECT_TRUE(question(window).startsWith("How much is Bob borrowing?"))
        << question(window).toStdString();
    type("2500", Qt::Key_Return);

    // Interest: the second option, then its rate.
    ASSERT_TRUE(question(window).startsWith("Will Bob pay interest"));
    expectNamedControls(window);
    auto* noInterest = field<QRadioButton>(window, "NOIN");
    ASSERT_TRUE(noInterest && noInterest->isChecked());
    EXPECT_EQ(focused(), noInterest);
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_TRUE(field<QRadioButton>(window, "INTR")->isChecked());
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), field(window, "RATE"));
    type("6.5", Qt::Key_Return);

    // One payment on a date typed the short way and shown the long way.
    ASSERT_TRUE(question(window).startsWith("How will Bob repay the loan"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(question(window).startsWith("On what date must Bob repay"));
    type("3/15/27");
    EXPECT_EQ(field<QLineEdit>(window, "DUED")->text(), "March 15, 2027");
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);

    ASSERT_TRUE(question(window).startsWith("Should Bob pay a late fee"));
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);
    ASSERT_TRUE(question(window).startsWith("Is the loan backed by collateral"));
    expectNamedControls(window);
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);
    ASSERT_TRUE(question(window).startsWith("Will anyone else sign"));
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);

    // The governing state, chosen by typing the start of its name.
    ASSERT_TRUE(question(window).startsWith("What date does the note bear"));
    expectNamedControls(window);
    auto* state = field<QComboBox>(window, "GSTA");
    ASSERT_TRUE(state);
    state->setFocus();
    QTest::keyClicks(state, "Ill");
    EXPECT_EQ(state->currentText(), "Illinois");
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);

    ASSERT_TRUE(question(window).startsWith("Congratulations!")) << question(window).toStdString();
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);
    EXPECT_EQ(window.mode(), ApplicationMode::Preview);
    EXPECT_FALSE(interview.isVisible());

    EXPECT_EQ(documentText(window),
              assembled(folder, note,
                        R"({"LNAM": "Lena Lender", "LADR": "1 Main Street", "LCTY": "Springfield",
                            "LSTA": "Illinois", "LZIP": "62701", "BNAM": "Bob Borrower",
                            "BADR": "2 Elm Street", "BCTY": "Shelbyville", "BSTA": "Illinois",
                            "BZIP": "62565", "AMNT": 2500, "INTR": true, "RATE": 6.5,
                            "LUMP": true, "DUED": "3/15/2027", "GSTA": "Illinois"})"));
    // Nothing to save now: leave without the prompt.
    window.session().document().setModified(false);
}

TEST(InterviewWindow, TypingPutsShortSlipsRightAndTheFirstEnterAsksWhatEnterShouldDo) {
    const Folder folder;
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.newDocument(folder.bundled("PMNOTE")));
    auto* name = field<QLineEdit>(window, "LNAM");
    ASSERT_EQ(focused(), name);
    QTest::keyClicks(name, "teh Teh tehx adn ");
    EXPECT_EQ(name->text(), "the The tehx and ");
    EXPECT_NE(documentText(window).find("the The tehx and"), std::string::npos);
    // Erasing the answer shows its blank again where the answer itself is shown.
    // (Copies that the template's rules make of it keep the last text until
    // the answer is given again: a fault of the rules' missing inputs, left.)
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(documentText(window).find("Lender: the The"), std::string::npos);
    EXPECT_NE(documentText(window).find("Lender: ____"), std::string::npos);
    QTest::keyClicks(name, "Lena");

    // Enter on a box that is not the page's last asks once, and is kept.
    QString asked;
    whenModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(asked, "Do you wish to use the enter key instead of the tab key?");
    EXPECT_EQ(focused(), field(window, "LADR")) << "Yes: this Enter already moves on";
    QTest::keyClick(focused(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(focused(), field(window, "LCTY")) << "and the next one without asking";
    EXPECT_TRUE(window.preferences().enterAsTab());
    EXPECT_TRUE(question(window).startsWith("Who is lending")) << "still the first page";
    window.session().document().setModified(false);
}

// A small template with the boxes the promissory note lacks: a telephone
// number and an amount worked out on the calculator; its review is on.
constexpr const char* kContactSheet = R"(title Contact Sheet
kind 4
review yes
font body "Times New Roman" 12
paragraph normal body
picklist PLACES
  Alabama
  Alaska
fields
  text NAME "Name:" width 30
  phone PHON "Telephone:"
  list HOME "Home state:" picklist PLACES width 20
  number COST "Cost:" decimals 2 width 12 money
  text NOTS "When to call:" width 30
pages
  page WHOS
    ask NAME PHON HOME
    question Who is it?
  page COST
    ask COST
    question What does it cost?
  page CALL
    ask NOTS
    question When is the best time to call?
body
  normal: {NAME} of {HOME} can be reached at {PHON} {NOTS} and pays ${COST}.
)";

TEST(InterviewWindow, APastedPhoneNumberTheReviewOfAMissingAnswerAndTheCalculator) {
    const Folder folder;
    const QString sheet = folder.compiled("CONTAC", kContactSheet);
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.newDocument(sheet));
    InterviewWindow& interview = *window.interviewWindow();

    // The telephone number is pasted as written.
    type("Pat Payer");
    auto* phone = field<MaskedLineEdit>(window, "PHON");
    ASSERT_EQ(focused(), phone);
    EXPECT_EQ(phone->text(), "(   )    -    ");
    QApplication::clipboard()->setText("(555) 123-4567");
    QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(phone->text(), "(555) 123-4567");
    EXPECT_EQ(phone->value(), "5551234567");
    QTest::keyClick(phone, Qt::Key_Backspace);
    EXPECT_EQ(phone->value(), "555123456");
    QTest::keyClicks(phone, "7a"); // the letter is refused
    EXPECT_EQ(phone->value(), "5551234567");

    // The home state is completed from the list as it is typed.
    QTest::keyClick(phone, Qt::Key_Tab);
    auto* home = field<QComboBox>(window, "HOME");
    ASSERT_TRUE(home && home->isEditable());
    QTest::keyClicks(focused(), "Ala");
    EXPECT_EQ(home->currentText(), "Alabama");
    EXPECT_EQ(home->lineEdit()->selectedText(), "bama");
    QTest::keyClicks(focused(), "s");
    EXPECT_EQ(home->currentText(), "Alaska");
    EXPECT_EQ(home->lineEdit()->selectedText(), "ka");
    QTest::keyClick(focused(), Qt::Key_Backspace); // takes the completion away, no more
    EXPECT_EQ(home->currentText(), "Alas");
    QTest::keyClicks(focused(), "ka");
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);

    // 7 + 5 on the calculator, opened from the keyboard.
    ASSERT_TRUE(question(window).startsWith("What does it cost?"));
    auto* cost = field<NumberLineEdit>(window, "COST");
    ASSERT_EQ(focused(), cost);
    QTest::keyClick(cost, Qt::Key_Down, Qt::AltModifier);
    CalculatorPopup* calculator = cost->calculator();
    ASSERT_TRUE(calculator && calculator->isVisible());
    QTest::keyClicks(calculator, "7+5");
    EXPECT_EQ(calculator->display(), "5");
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_FALSE(calculator->isVisible());
    // Without a window manager nothing hands the activation back.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(cost->text(), "$12.00") << "worked out and checked as if the box was left";
    EXPECT_NE(documentText(window).find("pays $12.00"), std::string::npos);
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);

    // The time to call is left blank: the review offers its page again.
    ASSERT_TRUE(question(window).startsWith("When is the best time"));
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);
    ASSERT_TRUE(question(window).startsWith("The program has determined"))
        << question(window).toStdString();
    auto* yes = interview.findChild<QRadioButton*>();
    ASSERT_TRUE(yes && yes->isChecked() && yes->hasFocus());
    QTest::keyClick(yes, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(question(window).startsWith("When is the best time"))
        << question(window).toStdString();
    ASSERT_EQ(focused(), field(window, "NOTS"));
    type("after six", Qt::Key_Return);
    ASSERT_TRUE(question(window).startsWith("Congratulations!")) << question(window).toStdString();

    EXPECT_EQ(documentText(window),
              assembled(folder, sheet,
                        R"({"NAME": "Pat Payer", "PHON": "5551234567", "HOME": "Alaska", "COST": 12,
                            "NOTS": "after six"})"));
    window.session().document().setModified(false);
}

TEST(InterviewWindow, ADocumentSavedMidInterviewReopensAtThePageWhereItStopped) {
    const Folder folder;
    const QString note = folder.bundled("PMNOTE");
    const std::string saved = (folder.dir / "note.lcr").string();
    {
        MainWindow window(folder.settings());
        startIn(window);
        ASSERT_TRUE(window.newDocument(note));
        type("Lena Lender");
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        type("", Qt::Key_Return);
        ASSERT_TRUE(question(window).startsWith("Who is borrowing"))
            << question(window).toStdString();
        QTest::keyClicks(focused(), "Bob Borrower");

        // Closing asks to save; Cancel keeps everything open.
        whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
        EXPECT_FALSE(window.close());
        EXPECT_EQ(window.mode(), ApplicationMode::Interview);

        testing::answerFileDialog(saved);
        window.action(Command::Save)->trigger();
        ASSERT_TRUE(fs::exists(saved));
        EXPECT_FALSE(window.session().document().isModified());
    }
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.openDocument(QString::fromStdString(saved)));
    ASSERT_EQ(window.mode(), ApplicationMode::Interview);
    EXPECT_TRUE(question(window).startsWith("Who is borrowing")) << question(window).toStdString();
    EXPECT_EQ(field<QLineEdit>(window, "BNAM")->text(), "Bob Borrower");
    EXPECT_TRUE(window.interviewWindow()->backButton()->isEnabled());
    EXPECT_EQ(documentText(window),
              assembled(folder, note, R"({"LNAM": "Lena Lender", "BNAM": "Bob Borrower"})"));
}

TEST(InterviewWindow, ALinkInTheQuestionShowsTheTermsDefinition) {
    const Folder folder;
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.openDictionary(ProgramDataFolder() + "/data/AppData.dat"));
    ASSERT_TRUE(window.newDocument(folder.bundled("PMNOTE")));
    QuestionPane* pane = window.interviewWindow()->questionPane();
    const QRect link = pane->linkRect(0);
    ASSERT_TRUE(link.isValid());
    QTest::mouseClick(pane->label(), Qt::LeftButton, Qt::NoModifier, link.center());
    auto* popup = qobject_cast<DefinitionPopup*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->title().isEmpty());
    EXPECT_FALSE(popup->definition().isEmpty());
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    window.session().document().setModified(false);
}

// Opens the menu of button and chooses its entry whose text contains part.
bool chooseFromMenu(QToolButton* button, const QString& part) {
    bool chosen = false;
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, part, &chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll->stop();
        poll->deleteLater();
        for (QAction* a : menu->actions())
            if (a->text().contains(part)) {
                menu->close();
                a->trigger();
                chosen = true;
                return;
            }
        menu->close();
    });
    poll->start();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    return chosen;
}

TEST(InterviewWindow, AWillWithThreeChildrenTheSecondDeletedThePageListAndABookmark) {
    const Folder folder;
    const QString will = folder.bundled("SINGEL");
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.newDocument(will));
    InterviewWindow& interview = *window.interviewWindow();
    auto next = [&] { QTest::mouseClick(interview.nextButton(), Qt::LeftButton); };

    ASSERT_TRUE(question(window).startsWith("Who is making this will"));
    type("Tess Testator");
    type("Springfield");
    type("Clark");
    auto* state = field<QComboBox>(window, "TSTA");
    ASSERT_EQ(focused(), state);
    QTest::keyClicks(state, "Oh");
    EXPECT_EQ(state->currentText(), "Ohio");
    next();
    ASSERT_TRUE(question(window).startsWith("Who should carry out"));
    // A bookmark on this page, to come back to at the end.
    auto* bookmarks = interview.findChild<QToolButton*>("bookmarks");
    EXPECT_FALSE(interview.bookmarkMark()->isVisible());
    ASSERT_TRUE(chooseFromMenu(bookmarks, "Add A Bookmark"));
    EXPECT_TRUE(interview.bookmarkMark()->isVisible());
    type("Eve Executor");
    type("Columbus, Ohio");
    next();
    next(); // no alternate executor
    ASSERT_TRUE(question(window).startsWith("Do you have any children"));
    auto* kids = field<QCheckBox>(window, "KIDS");
    ASSERT_EQ(focused(), kids);
    QTest::keyClick(kids, Qt::Key_Space);
    EXPECT_TRUE(kids->isChecked());

    // The first repeating questions come with a reminder; asked not to, it
    // does not come again.
    bool reminded = false;
    whenModal<SeriesReminder>([&reminded](SeriesReminder* reminder) {
        reminded = true;
        reminder->neverAgainBox()->setChecked(true);
        reminder->accept();
    });
    next();
    QTest::qWait(50);
    EXPECT_TRUE(reminded);
    EXPECT_FALSE(window.preferences().showSeriesReminder());

    const std::vector<std::pair<QString, QString>> children = {
        {"Amy", "1/2/1990"}, {"Ben", "3/4/2015"}, {"Cal", "5/6/1995"}};
    for (const auto& [name, born] : children) {
        ASSERT_TRUE(question(window).startsWith("Tell us about your child"))
            << question(window).toStdString();
        type(name);
        type(born);
        next();
    }
    // A blank child ends the series.
    ASSERT_TRUE(question(window).startsWith("Tell us about your child"));
    next();
    ASSERT_FALSE(question(window).startsWith("Tell us about your child"));

    // Ben, the second child, through the page list; then deleted.
    auto* pages = interview.findChild<QToolButton*>("pages");
    ASSERT_TRUE(chooseFromMenu(pages, "(2)"));
    ASSERT_EQ(field<QLineEdit>(window, "CNAM")->text(), "Ben");
    auto* remove = interview.findChild<QToolButton*>("delete-repetition");
    ASSERT_TRUE(remove && remove->isVisible() && remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    QApplication::processEvents();
    // Deleting goes back a page, to the first child; the third moved up.
    EXPECT_EQ(field<QLineEdit>(window, "CNAM")->text(), "Amy");
    ASSERT_TRUE(chooseFromMenu(pages, "(2)"));
    EXPECT_EQ(field<QLineEdit>(window, "CNAM")->text(), "Cal");
    EXPECT_FALSE(chooseFromMenu(pages, "(3)")) << "two children are left";

    // Back to the first page through the list.
    ASSERT_TRUE(chooseFromMenu(pages, "1. "));
    EXPECT_TRUE(question(window).startsWith("Who is making this will"));
    EXPECT_EQ(field<QLineEdit>(window, "TNAM")->text(), "Tess Testator");
    EXPECT_FALSE(interview.bookmarkMark()->isVisible());
    // The bookmark leads back to the executor's page.
    ASSERT_TRUE(chooseFromMenu(bookmarks, "Who should carry out"));
    EXPECT_EQ(field<QLineEdit>(window, "ENAM")->text(), "Eve Executor");
    EXPECT_TRUE(interview.bookmarkMark()->isVisible());

    EXPECT_EQ(documentText(window),
              assembled(folder, will,
                        R"({"TNAM": "Tess Testator", "TCTY": "Springfield", "TCNT": "Clark",
                            "TSTA": "Ohio", "ENAM": "Eve Executor", "ECTY": "Columbus, Ohio",
                            "KIDS": true, "CNAM": ["Amy", "Cal"],
                            "CBRT": ["1/2/1990", "5/6/1995"]})"));
    window.session().document().setModified(false);
}

} // namespace
} // namespace lawcrate
