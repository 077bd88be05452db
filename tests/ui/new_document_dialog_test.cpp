// Starting a document as a user does: New opens the New Document window over
// the catalog of the test's templates; a search narrows the list, a
// description shows beside it, OK starts the interview, and a health care
// document asks for the state first.

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWizard>
#include <gtest/gtest.h>

#include "app/document_session.h"
#include "modal_windows.h"
#include "support/catalog_templates.h"
#include "ui/formatted_text_pane.h"
#include "ui/new_document_dialog.h"
#include "ui/state_selector_dialog.h"
#include "ui/will_selector_wizard.h"
#include "window_test_folder.h"

namespace lawcrate {
namespace {

using testing::whenModal;

// Reads column 0 of the top-level rows only. Items nested under a row are not counted, so the
// lists compared below are the catalog's titles as the dialog shows them after a search or Display
// All.
QStringList topLevelTexts(QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// MatchRecursive searches nested rows as well, and the first exact match is returned. When nothing
// matches it returns null, which clickItem's ASSERT_NE turns into a failure instead of a click.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// The ASSERT_NE returns from this void helper when it fails, so no click is sent for a missing
// item.
void clickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    // The row is scrolled into view first. visualItemRect gives viewport coordinates, so the
    // center of a row that is scrolled away would fall outside the viewport and the click would
    // miss.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Joins every laid-out segment's text with spaces. simplified() then folds line breaks and
// repeated spaces into single spaces, so a multi-line description can be checked with one
// startsWith.
QString shownText(FormattedTextPane* pane) {
    QString text;
    for (const FormattedSegment& s : pane->shownLayout().segments)
        text += QString::fromStdString(s.text) + QLatin1Char(' ');
    return text.simplified();
}

// The test's templates: three bundled ones, and a living will in two state
// versions made from a bundled template with a heading of its own.
struct Templates : testing::Folder {
    // Writes five template files into the test's own folder: three bundled ones and two living
    // wills.
    Templates() {
        for (const char* name : {"RLEASE", "PMNOTE", "GENPOA"})
            bundled(name);
        // Each state code gives one file and one variant name: "TX" gives LIW_TX.CSI named Texas,
        // and any other code here gives Ohio. The state-selector tests below expect choosing Texas
        // or Ohio to lead to exactly these files.
        for (const char* state : {"TX", "OH"}) {
            TemplateHeading heading;
            heading.title = "Living Will";
            heading.variantName = std::string(state) == "TX" ? "Texas" : "Ohio";
            heading.catalogKind = 0;
            heading.description = "@BLiving Will for " + heading.variantName;
            testing::writeCatalogTemplate(dir / ("LIW_" + std::string(state) + ".CSI"), heading,
                                          "PMNOTE");
        }
    }
    // Makes the test folder the window's only installed catalog place and puts its cache file
    // inside that folder, so the window reads just this test's templates.
    void place(MainWindow& window) const {
        window.setCatalogPlaces({{dir.string(), SeenIn::InstalledFolder}},
                                (dir / "cache" / "filenew.cfg").string());
    }
};

TEST(NewDocumentWindow, ASearchForLeaseStartsTheResidentialLease) {
    Templates folder;
    MainWindow window(folder.settings());
    folder.place(window);
    testing::startIn(window);

    bool searched = false;
    // Registered before the New command because trigger() below does not return while the dialog
    // is modal. The polling timer runs inside the dialog's event loop and finds the dialog there.
    whenModal<NewDocumentDialog>([&](NewDocumentDialog* dialog) {
        EXPECT_EQ(topLevelTexts(dialog->tree()),
                  (QStringList{"General Power of Attorney", "Living Will", "Promissory Note",
                               "Residential Lease"}));
        EXPECT_FALSE(dialog->displayAllButton()->isEnabled());
        EXPECT_FALSE(dialog->willSelectorButton()->isEnabled()) << "no wills installed";

        // Enter in the search field searches.
        dialog->searchField()->setFocus();
        // "lease" followed by Return narrows the list to one title and enables Display All.
        // Pressing Enter must search and must not accept the dialog.
        QTest::keyClicks(dialog->searchField(), QStringLiteral("lease"));
        QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        EXPECT_EQ(topLevelTexts(dialog->tree()), QStringList{"Residential Lease"});
        EXPECT_TRUE(dialog->displayAllButton()->isEnabled());
        searched = true;

        clickItem(dialog->tree(), findItem(dialog->tree(), QStringLiteral("Residential Lease")));
        EXPECT_FALSE(shownText(dialog->description()).isEmpty()) << "its description shows";
        // OK closes the dialog and starts the interview for the chosen template. The checks after
        // trigger() see the result.
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    // A profile name is set beforehand so that the check after New can show that a template chosen
    // by hand clears it.
    window.session().document().setProfileName("Ann Smith");
    window.action(Command::New)->trigger();
    // Fails if the dialog never appeared, because then the lambda and the EXPECTs inside it never
    // ran.
    EXPECT_TRUE(searched);
    EXPECT_EQ(window.session().document().profileName(), "") << "chosen by hand: no profile";
    EXPECT_EQ(window.mode(), ApplicationMode::Interview);
    EXPECT_EQ(std::filesystem::path(window.session().document().templatePath()).filename(),
              "RLEASE.CSI");
}

TEST(NewDocumentWindow, SearchMessagesAndDisplayAll) {
    Templates folder;
    MainWindow window(folder.settings());
    folder.place(window);
    testing::startIn(window);

    std::vector<std::string> told;
    // A message-box handler is registered only when a message is expected. A leftover poll would
    // otherwise answer some later box. Registering before the click is required, because the click
    // blocks in the message box's modal loop until the box is answered.
    const auto search = [&](NewDocumentDialog* dialog, const QString& words, bool expectMessage) {
        dialog->searchField()->setText(words);
        if (expectMessage)
            whenModal<QMessageBox>([&told](QMessageBox* box) {
                told.push_back(box->text().toStdString());
                box->accept();
            });
        QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
    };
    whenModal<NewDocumentDialog>([&](NewDocumentDialog* dialog) {
        const QStringList all = topLevelTexts(dialog->tree());
        // The three searches that produce a message are recorded in call order: "ab", then "ab,
        // cd", then "unicorn". The three sentences checked after trigger() follow that same order.
        search(dialog, QStringLiteral("ab"), true);
        search(dialog, QStringLiteral("ab, cd"), true);
        // Both words given in the reverse of the title's order still find the power of attorney,
        // and no message is shown.
        search(dialog, QStringLiteral("attorney power"), false);
        EXPECT_EQ(topLevelTexts(dialog->tree()), QStringList{"General Power of Attorney"});
        // Nothing found: the list stays as the last search left it.
        search(dialog, QStringLiteral("unicorn"), true);
        EXPECT_EQ(topLevelTexts(dialog->tree()), QStringList{"General Power of Attorney"});
        // Display All brings back the full list captured on entry, empties the search field and
        // disables itself.
        QTest::mouseClick(dialog->displayAllButton(), Qt::LeftButton);
        EXPECT_EQ(topLevelTexts(dialog->tree()), all);
        EXPECT_TRUE(dialog->searchField()->text().isEmpty());
        EXPECT_FALSE(dialog->displayAllButton()->isEnabled());
        // reject() acts as Cancel, so the window stays on the main screen.
        dialog->reject();
    });
    window.action(Command::New)->trigger();
    EXPECT_EQ(told, (std::vector<std::string>{"Please enter the desired word and try again.",
                                              "Invalid search criterion, please try again.",
                                              "No match was found."}));
    EXPECT_EQ(window.mode(), ApplicationMode::MainScreen) << "Cancel starts nothing";
}

void chooseState(StateSelectorDialog* selector, const char* state) {
    const auto found =
        selector->stateList()->findItems(QString::fromLatin1(state), Qt::MatchExactly);
    // An exact state name must match exactly one row. A failed ASSERT returns from the helper
    // before OK is clicked.
    ASSERT_EQ(found.size(), 1);
    selector->stateList()->setCurrentItem(found.front());
    QTest::mouseClick(selector->okButton(), Qt::LeftButton);
}

TEST(NewDocumentWindow, AHealthCareDocumentAsksForTheState) {
    Templates folder;
    MainWindow window(folder.settings());
    folder.place(window);
    testing::startIn(window);

    bool asked = false;
    whenModal<NewDocumentDialog>([&](NewDocumentDialog* dialog) {
        // The two state versions share the title "Living Will". The tree shows one row for them,
        // with no children.
        QTreeWidgetItem* livingWill = findItem(dialog->tree(), QStringLiteral("Living Will"));
        ASSERT_NE(livingWill, nullptr);
        EXPECT_EQ(livingWill->childCount(), 0) << "its states are chosen in the selector";
        clickItem(dialog->tree(), livingWill);
        EXPECT_TRUE(shownText(dialog->description()).startsWith("Living Will for"));
        // The selector opens from the OK click, so its handler must be registered before that
        // click, which blocks until the selector closes.
        whenModal<StateSelectorDialog>([&](StateSelectorDialog* selector) {
            asked = true;
            // Choosing Texas must start LIW_TX.CSI, as checked after trigger().
            chooseState(selector, "Texas");
        });
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    window.action(Command::New)->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(window.mode(), ApplicationMode::Interview);
    EXPECT_EQ(std::filesystem::path(window.session().document().templatePath()).filename(),
              "LIW_TX.CSI");
}

// Another program asks for "the living will" by its generic name.
TEST(NewDocumentWindow, AGenericRequestGoesThroughTheStateSelector) {
    Templates folder;
    MainWindow window(folder.settings());
    folder.place(window);
    testing::startIn(window);

    // This request names a generic XX file. It does not open a file directly but goes through the
    // state selector, where Ohio maps to LIW_OH.CSI. Unlike a choice made by hand, the request's
    // name is kept as the profile name.
    LaunchRequest request;
    request.switches.launchWithTemplate = true;
    request.switches.templateWord = "LIW_XX.CSI";
    request.switches.name = "Ann Smith";
    whenModal<StateSelectorDialog>([](StateSelectorDialog* selector) {
        EXPECT_EQ(selector->windowTitle(), QStringLiteral("Living Will Selector"));
        chooseState(selector, "Ohio");
    });
    window.actOn(request);
    EXPECT_EQ(std::filesystem::path(window.session().document().templatePath()).filename(),
              "LIW_OH.CSI");
    EXPECT_EQ(window.session().document().profileName(), "Ann Smith");

    // A document the catalog does not have.
    std::string told;
    // The second request names a document that is not in the catalog, so a message box is
    // expected. Only its first 52 characters are compared, so the message may go on after the
    // first sentence.
    whenModal<QMessageBox>([&told](QMessageBox* box) {
        told = box->text().toStdString();
        box->accept();
    });
    request.switches.templateWord = "HCP_XX.CSI";
    window.actOn(request);
    EXPECT_EQ(told.substr(0, 52), "The file for the requested document cannot be found.");
}

// The seven wills, each a will template with a variant name of its own.
struct Wills : testing::Folder {
    // Seven templates share the title "Last Will and Testament" and differ only in variant name.
    // All are built from the SINGEL bundled template.
    Wills() {
        const struct {
            const char* file;
            const char* name;
        } wills[] = {{"S_WILL", "Simple Will"},
                     {"SPOUSE", "Married, Everything to Your Spouse"},
                     {"MTRUST", "Will with a Trust for Minor Children"},
                     {"ADULTS", "Single with Adult Children"},
                     {"SINGEL", "Will for a Single Person"},
                     {"MMINOR", "Married with Minor Children"},
                     {"MADULT", "Married with Adult Children"}};
        for (const auto& will : wills) {
            TemplateHeading heading;
            heading.title = "Last Will and Testament";
            heading.variantName = will.name;
            heading.catalogKind = 5;
            heading.description = std::string("@BAbout this will\n@B@ZWhat it covers@z\n");
            testing::writeCatalogTemplate(dir / (std::string(will.file) + ".CSI"), heading,
                                          "SINGEL");
        }
    }
};

// ASSERT_NE stops the helper before a click on a missing control.
void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Married, with children who are minors: the Will Selector suggests the will
// with a trust for them. Finish shows it in the list; a double click opens it.
TEST(NewDocumentWindow, TheWillSelectorChoosesTheWill) {
    Wills folder;
    MainWindow window(folder.settings());
    // The catalog cache path is left empty here, unlike the folder used by the living-will tests.
    window.setCatalogPlaces({{folder.dir.string(), SeenIn::InstalledFolder}}, "");
    testing::startIn(window);

    // Married, then Next, children yes, minors yes, then Next leads to exactly one suggestion.
    // With doubleClick the suggestion is clicked and then double-clicked, as a user's double click
    // starts with a click. Otherwise Finish is used.
    const auto answer = [](WillSelectorWizard* wizard, bool doubleClick) {
        click(wizard->maritalButton(MaritalStatus::Married));
        click(wizard->button(QWizard::NextButton));
        click(wizard->childrenYes());
        click(wizard->minorsYes());
        click(wizard->button(QWizard::NextButton));
        QListWidget* suggestion = wizard->suggestion();
        ASSERT_EQ(suggestion->count(), 1);
        EXPECT_EQ(suggestion->item(0)->text(), "Will with a Trust for Minor Children");
        if (doubleClick) {
            const QRect rect = suggestion->visualItemRect(suggestion->item(0));
            QTest::mouseClick(suggestion->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(suggestion->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            click(wizard->button(QWizard::FinishButton));
        }
    };

    bool shown = false;
    whenModal<NewDocumentDialog>([&](NewDocumentDialog* dialog) {
        // Unlike the first test's folder, this one has wills installed, so the Will Selector
        // button is enabled.
        ASSERT_TRUE(dialog->willSelectorButton()->isEnabled());
        // Finish returns to the open New Document window with the suggested will selected. The
        // double click in the second pass creates the will at once, which ends the dialog and
        // starts the interview checked after trigger().
        whenModal<WillSelectorWizard>([&](WillSelectorWizard* wizard) { answer(wizard, false); });
        click(dialog->willSelectorButton());
        // Finish: the will is selected in the list with its description.
        QTreeWidgetItem* current = dialog->tree()->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->text(0), "Will with a Trust for Minor Children");
        EXPECT_TRUE(dialog->isVisible());
        // "If you are unsure" is not in the template's own description, so the dialog adds it
        // after the description. The streamed text shows what the pane held when the check fails.
        EXPECT_TRUE(
            shownText(dialog->description()).startsWith("About this will If you are unsure"))
            << shownText(dialog->description()).toStdString();
        shown = true;

        // The "Will Selector..." button of the wills' description starts it too;
        // a double click on the suggestion creates the will at once.
        clickItem(dialog->tree(),
                  findItem(dialog->tree(), QStringLiteral("Last Will and Testament")));
        // This button belongs to the description pane and appears once a will row is selected.
        ASSERT_TRUE(dialog->description()->willSelectorButton()->isVisible());
        whenModal<WillSelectorWizard>([&](WillSelectorWizard* wizard) { answer(wizard, true); });
        click(dialog->description()->willSelectorButton());
    });
    window.action(Command::New)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(window.mode(), ApplicationMode::Interview);
    EXPECT_EQ(std::filesystem::path(window.session().document().templatePath()).filename(),
              "MTRUST.CSI");
}

TEST(NewDocumentWindow, WithoutTemplatesNothingCanBeChosen) {
    testing::Folder folder;
    MainWindow window(folder.settings());
    // The "none" folder is never created, so the catalog is empty. Both polls run at once and each
    // waits only for its own window type, so the message box is answered whether it shows before
    // or with the dialog.
    window.setCatalogPlaces({{(folder.dir / "none").string(), SeenIn::InstalledFolder}}, "");
    testing::startIn(window);
    std::string told;
    whenModal<QMessageBox>([&told](QMessageBox* box) {
        told = box->text().toStdString();
        box->accept();
    });
    bool checked = false;
    whenModal<NewDocumentDialog>([&](NewDocumentDialog* dialog) {
        EXPECT_EQ(dialog->tree()->topLevelItemCount(), 0);
        // With nothing listed, OK, Search and the search field are all disabled.
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        EXPECT_FALSE(dialog->searchButton()->isEnabled());
        EXPECT_FALSE(dialog->searchField()->isEnabled());
        checked = true;
        dialog->reject();
    });
    window.action(Command::New)->trigger();
    EXPECT_TRUE(checked);
    EXPECT_EQ(told, "No document was found.");
}

} // namespace
} // namespace lawcrate
