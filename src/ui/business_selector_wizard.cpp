/*
 * Builds a seven-page QWizard and keeps its answer widgets in member vectors and an array, so that
 * answers() can read them back by position. The three single-choice pages share choicesPage, which
 * appends its radio buttons in the order shown, and answers() depends on that order. Each time the
 * last page is entered, initializePage calls showScores. That turns the current answers into score
 * text, then picks a tab distance that lines the scores up.
 */
#include "ui/business_selector_wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "ui/wizard_look.h"

namespace lawcrate {

namespace {

// Every page, including those built through choicesPage, carries this same title.
const QString kPageTitle = QStringLiteral("Business Selector");

// Builds a row that puts `by` pixels of space, 12 unless given, before the widget; the page layout
// that adds the row takes ownership of it.
QHBoxLayout* indented(QWidget* widget, int by = 12) {
    auto* row = new QHBoxLayout;
    row->addSpacing(by);
    row->addWidget(widget);
    return row;
}

// A choice as wide as its text, so that only a click on it chooses it.
QHBoxLayout* indentedChoice(QWidget* choice) {
    QHBoxLayout* row = indented(choice);
    // The stretch takes the rest of the row's width, so the widget keeps its own size hint.
    row->addStretch();
    return row;
}

// The score text keeps its tabs as they are; this finds the smallest tab
// distance at which the tabs take every line's score to the same column.
qreal aligningTabDistance(const QFontMetricsF& metrics, const QString& text) {
    struct Line {
        qreal width;
        int tabs;
    };
    std::vector<Line> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype firstTab = line.indexOf(QLatin1Char('\t'));
        // Lines without a tab play no part. With no tabbed lines at all, the first distance tried,
        // two average characters, is returned.
        if (firstTab < 0) continue;
        int tabs = 0;
        // Only the run of tabs right after the first tab counts; later tabs in the line are
        // ignored.
        while (firstTab + tabs < line.size() && line[firstTab + tabs] == QLatin1Char('\t'))
            ++tabs;
        lines.push_back({metrics.horizontalAdvance(line.left(firstTab)), tabs});
    }
    const qreal character = metrics.averageCharWidth();
    // Distances are tried one pixel at a time, from two up to under forty average characters, so
    // the smallest that works wins. If none works, the result is eight characters.
    for (qreal distance = 2 * character; distance < 40 * character; distance += 1) {
        std::optional<qreal> column;
        bool aligned = true;
        for (const Line& l : lines) {
            // A name ending within a pixel of a stop might reach it or not,
            // as the text is really laid out: no such distance.
            const qreal past = std::fmod(l.width, distance);
            // end is the stop the tabs reach, with the first tab going to the next stop after the
            // name. Example with a 7 px character: take a 21 px name with two tabs and a 30 px
            // name with one. At 14 px, (1+2)*14 and (2+1)*14 both give 42. Both gaps are at least
            // 7 px and neither name ends near a stop, so 14 is returned.
            const qreal end = (std::floor(l.width / distance) + l.tabs) * distance;
            // A distance is rejected in any of these cases: the name ends less than 1 px past a
            // stop or less than 2 px before one; the tabs leave less than one average character of
            // gap; or this line's column differs from an earlier line's.
            if (past < 1 || distance - past < 2 || end - l.width < character ||
                (column && *column != end)) {
                aligned = false;
                break;
            }
            column = end;
        }
        if (aligned) return distance;
    }
    return 8 * character;
}

} // namespace

// Page ids are the Page enum values, so Next follows the enum order. The choices pages fill
// owners_, profits_ and liability_ here, in the order their texts are listed.
BusinessSelectorWizard::BusinessSelectorWizard(QWidget* parent) : QWizard(parent) {
    setWindowTitle(QStringLiteral("Business Wizard"));
    setPage(IntroPage, introPage());
    setPage(OwnersPage, choicesPage(QStringLiteral("How many owners will your business have?"),
                                    {QStringLiteral("1"), QStringLiteral("2 - 75"),
                                     QStringLiteral("More than 75")},
                                    owners_));
    setPage(ProfitsPage,
            choicesPage(
                QStringLiteral("How will most of the profits from your business be distributed?"),
                {QStringLiteral("Retained in the business for the foreseeable future"),
                 QStringLiteral("Distributed regularly to the owners")},
                profits_));
    setPage(LiabilityPage, liabilityPage());
    setPage(FactorsPage, factorsPage());
    setPage(ScoringPage, scoringPage());
    setPage(ScoresPage, scoresPage());
    ApplyWizardLook(*this);
    connect(this, &QWizard::helpRequested, this, [this] {
        QMessageBox box(
            QMessageBox::Information, windowTitle(),
            QStringLiteral(
                "A business can take one of several forms.\n\n"
                "Sole proprietorship: one person owns and runs the business. It is the simplest "
                "form, but the owner is personally liable for all of the business's debts, and "
                "its profits are taxed as the owner's income.\n\n"
                "General partnership: two or more owners share the management and the profits, "
                "and each is personally liable for the partnership's debts.\n\n"
                "Limited partnership: one or more general partners run the business and are "
                "personally liable for its debts; the limited partners invest without taking "
                "part in running it and can lose no more than they put in.\n\n"
                "\"C\" corporation: a separate legal person owned by its shareholders, who are "
                "generally not liable for its debts. The corporation pays tax on its profits, "
                "and the shareholders pay tax again on the dividends they receive.\n\n"
                "\"S\" corporation: a corporation whose profits are taxed to its shareholders "
                "instead of to the corporation. Who may own its shares, and how many may, is "
                "limited.\n\n"
                "Limited liability company: its owners (members) are generally not liable for "
                "its debts, and its profits are usually taxed to the members, unless it "
                "chooses to be taxed as a corporation.\n\n"
                "The rules differ from state to state, and the taxes depend on your own "
                "circumstances: before you choose a form, check with your state's business "
                "filing office and a tax adviser."),
            QMessageBox::Ok, this);
        box.setAccessibleName(box.windowTitle());
        box.exec();
    });
}

QWizardPage* BusinessSelectorWizard::introPage() {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewQuestionLabel(QStringLiteral(
        "The Business Selector assists you in the process of selecting a form for your "
        "business.")));
    layout->addSpacing(12);
    layout->addWidget(
        NewNoteLabel(QStringLiteral("To learn more about the various types of structures "
                                    "available to a new business, press the Help button.\n\n"
                                    "Press the Help button at any time while using the Business "
                                    "Selector for further information."),
                     QStringLiteral("Help")));
    layout->addStretch();
    return page;
}

QWizardPage* BusinessSelectorWizard::choicesPage(const QString& question,
                                                 const std::vector<QString>& choices,
                                                 std::vector<QRadioButton*>& buttons) {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewQuestionLabel(question));
    // The group belongs to the page and keeps its radio buttons exclusive, so exactly one stays
    // checked once the first is set below.
    auto* group = new QButtonGroup(page);
    for (const QString& choice : choices) {
        auto* radio = new QRadioButton(choice);
        radio->setAccessibleName(choice);
        group->addButton(radio);
        // Buttons are appended, so each vector is expected to be empty on entry and filled once
        // per wizard; answers() indexes it from 0.
        buttons.push_back(radio);
        layout->addLayout(indentedChoice(radio));
    }
    // choices must not be empty. Checking the first button makes it the default answer: one owner,
    // profits retained, virtually no liability.
    buttons.front()->setChecked(true);
    layout->addStretch();
    return page;
}

QWizardPage* BusinessSelectorWizard::liabilityPage() {
    QWizardPage* page =
        choicesPage(QStringLiteral("How much liability might your business involve?"),
                    {QStringLiteral("Virtually none (e.g. home-based, clerical business)"),
                     QStringLiteral("Some or significant risk of:")},
                    liability_);
    // The cast relies on choicesPage having given the page a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Under the second choice, above the page's closing stretch.
    layout->insertLayout(layout->count() - 1,
                         indented(NewNoteLabel(QStringLiteral("* personal injury (e.g. sidewalk "
                                                              "slip-and-fall)\n* professional "
                                                              "malpractice and/or\n* products "
                                                              "liability"),
                                               QStringLiteral("Risks")),
                                  36));
    return page;
}

QWizardPage* BusinessSelectorWizard::factorsPage() {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewQuestionLabel(QStringLiteral(
        "What other factors are of high importance to you?  (Note: each requires certain "
        "trade-offs.)")));
    // The shown order differs from the Factor enum. Each box is stored at its enum index, so
    // factorBox finds it wherever it sits on the page. Each of the six Factors appears once,
    // filling every slot of factors_.
    const std::pair<Factor, const char*> shown[] = {
        {Factor::Transfer, "Ability to freely transfer ownership interests"},
        {Factor::FringeBenefits, "Ability to deduct owner's fringe benefits by the business"},
        {Factor::MultipleStates, "Intent to conduct business in multiple states"},
        {Factor::PublicShares, "Intent to sell shares to the general public in the future"},
        {Factor::FiscalYear, "A tax reporting year ending other than in December"},
        // Last, so that its example stands under it.
        {Factor::Continuity, "Uninterrupted existence "}};
    for (const auto& [factor, text] : shown) {
        auto* box = new QCheckBox(QString::fromLatin1(text));
        // Trimming keeps the trailing space of the last text out of its accessible name.
        box->setAccessibleName(box->text().trimmed());
        factors_[static_cast<std::size_t>(factor)] = box;
        layout->addLayout(indentedChoice(box));
    }
    layout->addLayout(indented(
        NewNoteLabel(QStringLiteral("(e.g., continues without voting, even if an owner dies)"),
                     QStringLiteral("Uninterrupted existence example")),
        36));
    layout->addStretch();
    return page;
}

QWizardPage* BusinessSelectorWizard::scoringPage() {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewQuestionLabel(QStringLiteral(
        "Based on your responses, you will receive a \"score\" for each type of business.")));
    layout->addSpacing(8);
    layout->addWidget(NewNoteLabel(
        QStringLiteral("These scores indicate which business types to investigate first.  It is "
                       "inappropriate to select a form for your business based only on the "
                       "highest score."),
        QStringLiteral("About the scores")));
    layout->addSpacing(8);
    layout->addWidget(NewNoteLabel(
        QStringLiteral("You can evaluate the suitability of different business types by "
                       "completing the following worksheets:\n\n*Limited Liability Company "
                       "Worksheet\n*Partnership Worksheet\n*Incorporation Worksheet\n*Business "
                       "Entity Planning Worksheet"),
        QStringLiteral("Worksheets")));
    layout->addStretch();
    return page;
}

QWizardPage* BusinessSelectorWizard::scoresPage() {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        NewQuestionLabel(QStringLiteral("Based on your responses, your scores are:")));
    scores_ = new QPlainTextEdit;
    scores_->setReadOnly(true);
    scores_->setAccessibleName(QStringLiteral("Scores"));
    scores_->setFrameShape(QFrame::NoFrame);
    scores_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scores_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scores_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = scores_->palette();
    // The base colour is set to the window colour, so the read-only text looks like part of the
    // page rather than a field.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    scores_->setPalette(palette);
    // Six lines, no more: the page has room for the line below them.
    const int margins = 2 * static_cast<int>(scores_->document()->documentMargin()) + 4;
    scores_->setFixedHeight(6 * scores_->fontMetrics().lineSpacing() + margins);
    layout->addLayout(indented(scores_));
    layout->addSpacing(12);
    layout->addWidget(NewNoteLabel(
        QStringLiteral("Lawcrate's New Document list holds the business documents for setting up "
                       "the form you choose."),
        QStringLiteral("Business documents")));
    layout->addStretch();
    return page;
}

BusinessAnswers BusinessSelectorWizard::answers() const {
    BusinessAnswers a;
    // The choices were pushed in the order shown, so index 2 is "More than 75" and index 1 is "2 -
    // 75"; anything else counts as one owner.
    a.owners = owners_[2]->isChecked()   ? Owners::MoreThanSeventyFive
               : owners_[1]->isChecked() ? Owners::TwoToSeventyFive
                                         : Owners::One;
    // Index 1 is the second choice on each page: profits distributed regularly, and some or
    // significant liability risk.
    a.profitsDistributed = profits_[1]->isChecked();
    a.liabilityRisk = liability_[1]->isChecked();
    const auto on = [this](Factor f) { return factorBox(f)->isChecked(); };
    a.transfer = on(Factor::Transfer);
    a.fringeBenefits = on(Factor::FringeBenefits);
    a.continuity = on(Factor::Continuity);
    a.multipleStates = on(Factor::MultipleStates);
    a.publicShares = on(Factor::PublicShares);
    a.fiscalYear = on(Factor::FiscalYear);
    return a;
}

QRadioButton* BusinessSelectorWizard::choiceButton(Page page, int choice) const {
    // Only the three single-choice pages have buttons. Any other page, or a choice outside 0 to
    // size-1, gives nullptr; for example, (OwnersPage, 3) does, since that page has three choices.
    const std::vector<QRadioButton*>* buttons = page == OwnersPage      ? &owners_
                                                : page == ProfitsPage   ? &profits_
                                                : page == LiabilityPage ? &liability_
                                                                        : nullptr;
    if (!buttons || choice < 0 || static_cast<std::size_t>(choice) >= buttons->size())
        return nullptr;
    return (*buttons)[static_cast<std::size_t>(choice)];
}

QCheckBox* BusinessSelectorWizard::factorBox(Factor factor) const {
    // The box is indexed by the enum value. factorsPage fills all six slots during construction.
    return factors_[static_cast<std::size_t>(factor)];
}

void BusinessSelectorWizard::initializePage(int id) {
    // The base initialization runs first. The scores are then recomputed on every entry to the
    // last page, so going Back and changing an answer changes them.
    QWizard::initializePage(id);
    if (id == ScoresPage) showScores();
}

void BusinessSelectorWizard::showScores() {
    const QString text = QString::fromStdString(BusinessScoreText(ScoreBusinessForms(answers())));
    // The tab distance is measured on this very text with the box's own font, so the columns line
    // up as the box lays them out.
    scores_->setTabStopDistance(aligningTabDistance(QFontMetricsF(scores_->font()), text));
    scores_->setPlainText(text);
}

void RunBusinessSelector(QWidget* parent) {
    // The wizard lives on this stack frame and is destroyed when the modal exec() returns.
    BusinessSelectorWizard wizard(parent);
    wizard.exec();
}

} // namespace lawcrate
