// The interview window, driven through the real main window as a user
// drives it: typing, Tab, Enter and clicks. After each journey the document
// is compared with what lawcrate-cli assembles from the same answers.

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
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
#include "support/bundled_templates.h"
#include "support/recording_notifier.h"
#include "ui/calculator_popup.h"
#include "ui/entry_controls.h"
#include "ui/interview_window.h"
#include "ui/main_window.h"
#include "ui/question_pane.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// A folder of this test and process holding the templates it uses.
struct Folder {
    fs::path dir;
    Folder() {
        dir = fs::path(::testing::TempDir()) /
              ("ui_interview_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    QString bundled(const char* name) const {
        testing::writeFile(dir / (std::string(name) + ".CSI"), testing::bundledTemplateBytes(name));
        return QString::fromStdString((dir / (std::string(name) + ".CSI")).string());
    }
    QString compiled(const char* name, const char* source) const {
        const authoring::CompileResult r = authoring::CompileTemplate(source, {});
        EXPECT_TRUE(r.ok()) << r.message;
        const fs::path path = dir / (std::string(name) + ".CSI");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
        return QString::fromStdString(path.string());
    }
    Document::Settings settings() const {
        Document::Settings s;
        s.templateFolders.push_back(dir.string());
        return s;
    }
};

// Runs act on the next modal window of type T once it shows.
template <class T, class Act> void whenModal(Act act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(window);
        }
    });
    poll->start();
}

QWidget* focused() {
    return QApplication::focusWidget();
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

void startIn(MainWindow& window) {
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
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
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);
    ASSERT_TRUE(question(window).startsWith("Will anyone else sign"));
    QTest::mouseClick(interview.nextButton(), Qt::LeftButton);

    // The governing state, chosen by typing the start of its name.
    ASSERT_TRUE(question(window).startsWith("What date does the note bear"));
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

} // namespace
} // namespace lawcrate
