// The envelope after a letter: the writer's and the recipients' addresses
// gathered from the fields that say whose address they hold, the offer made
// only when every address can be written, and an envelope per recipient.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QBuffer>
#include <QPdfWriter>
#include <filesystem>

#include "answers/document_answers.h"
#include "document/envelope.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "support/olefile.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

constexpr const char* kLetter = R"(title Letter Fixture
kind 4
description A letter.
keywords letter
date 2026-12-01
review yes
numbering decimal

font body "Times New Roman" 12
paragraph normal body

fields
  address writer
    text WNAM name "Your name:" width 30
    text WSTR street "Street:" width 30
    text WCTY city "City:" width 20
    text WSTA state "State:" width 2
    text WZIP zip "ZIP code:" width 10
  repeat RCPT
    address recipient
      text RNAM name "Name:" width 30
      text RCOM business "Company:" width 30
      text RSTR street "Street:" width 30
      text RCTY city "City:" width 20
  text NOTE "Note:" width 30

pages
  page WRIT
    ask WNAM WSTR WCTY WSTA WZIP
    question Who writes?
  series RCPT
    page RCPS
      ask RNAM RCOM RSTR RCTY
      question Who receives it?
  page NOTE
    ask NOTE
    question What does it say?

body
  normal: {WNAM}, {WSTR}, {WCTY}, {WSTA} {WZIP}
  repeat RCPT
    normal: To {RNAM}, {RCOM}, {RSTR}, {RCTY}
  normal: {NOTE}
)";

class Letter : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto bytes = testing::compileWithBundledDictionary(kLetter, "LETTER");
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        t_ = LoadTemplate(file->root());
        document_ = std::make_unique<testing::NewDocumentAnswers>(*t_);
    }
    // Sets a text answer on the field named by the token, which must name a field of the template
    // because the lookup result is dereferenced unchecked. The instance picks the repetition of
    // the RCPT group, and fields outside any group use 0.
    void answer(const char* token, const std::string& text, std::uint16_t instance = 0) {
        document_->answers.SetAnswer(AnswerValue::text(text),
                                     *t_->FindFieldByToken(tokenFromText(token)), instance);
    }
    std::unique_ptr<Template> t_;
    std::unique_ptr<testing::NewDocumentAnswers> document_;
};

TEST_F(Letter, GathersTheAddressesAndOffersAnEnvelopeWhenEachIsComplete) {
    answer("WNAM", "Wendy Writer");
    // The street holds a CRLF line break, and the expected writer lines show it split into two
    // lines, "1 Main Street" and "Apartment 2".
    answer("WSTR", "1 Main Street\r\nApartment 2");
    answer("WCTY", "Springfield");
    answer("WSTA", "OH");
    answer("WZIP", "45501");
    answer("NOTE", "not an address");
    // The first recipient gets no company answer, and its expected lines show that the empty field
    // leaves no blank line.
    answer("RNAM", "Rita Reader", 0);
    answer("RSTR", "5 Oak Lane", 0);
    answer("RCTY", "Dayton", 0);
    // The interview switches on the group's second instance for a second recipient.
    document_->answers.SetAnswer(AnswerValue::word(1), *t_->FindFieldByToken(tokenFromText("RCPT")),
                                 1);
    answer("RNAM", "Sam Second", 1);
    answer("RCOM", "Second & Sons", 1);
    answer("RSTR", "9 Elm Road", 1);

    // The writer's last line joins city, state and ZIP as "Springfield, OH  45501", with a comma
    // after the city and two spaces before the ZIP. The NOTE answer appears in no address because
    // NOTE belongs to no address group.
    EnvelopeAddresses found = CollectEnvelopeAddresses(*t_, document_->answers);
    ASSERT_TRUE(found.writer);
    EXPECT_EQ(found.writer->lines(),
              (std::vector<std::string>{"Wendy Writer", "1 Main Street", "Apartment 2",
                                        "Springfield, OH  45501"}));
    ASSERT_EQ(found.recipients.size(), 2u);
    EXPECT_EQ(found.recipients[0].lines(),
              (std::vector<std::string>{"Rita Reader", "5 Oak Lane", "Dayton"}));
    // The collection is a snapshot, so it is gathered again after the missing city is answered.
    // Only then is each recipient complete and the envelope offered.
    EXPECT_FALSE(OffersEnvelope(found)) << "the second recipient has no city";

    answer("RCTY", "Kettering", 1);
    found = CollectEnvelopeAddresses(*t_, document_->answers);
    EXPECT_TRUE(OffersEnvelope(found));
    EXPECT_EQ(found.recipients[1].lines(),
              (std::vector<std::string>{"Sam Second", "Second & Sons", "9 Elm Road", "Kettering"}));

    // An envelope per recipient, each with the return address.
    QBuffer buffer;
    // The PDF writer lives in its own scope so that it finishes the document into the buffer
    // before the buffer's bytes are read below. PrintEnvelopes returns the number of envelopes
    // printed, one per recipient.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Envelope10), QPageLayout::Landscape,
                                      QMarginsF(0, 0, 0, 0)));
        EXPECT_EQ(PrintEnvelopes(pdf, found), 2);
    }
    // The page-text checks need pdftotext, so without it the test stops here, after the envelope
    // count has already been checked.
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP();
    // The process id in the name keeps test processes running at the same time from writing the
    // same file.
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                       ("envelope-" + std::to_string(::getpid()) + ".pdf");
    testing::writeFile(path, buffer.data().toStdString());
    const std::string text = testing::RunAndCapture("pdftotext -layout '" + path.string() + "' -");
    std::filesystem::remove(path);
    // pdftotext separates pages with a form feed, so the first one marks where the second envelope
    // begins. The first recipient's name must come before it and the second's after it, and the
    // writer's name found again after it shows the return address on both envelopes.
    const std::size_t second = text.find('\f');
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.find("Wendy Writer"), std::string::npos);
    EXPECT_LT(text.find("Rita Reader"), second);
    EXPECT_GT(text.find("Sam Second"), second);
    EXPECT_NE(text.find("Wendy Writer", second), std::string::npos);

    // A recipient whose instance is switched off is not in the letter.
    document_->answers.SetAnswer(AnswerValue::word(0), *t_->FindFieldByToken(tokenFromText("RCPT")),
                                 1);
    // Setting instance 1 of RCPT back to word 0 drops that recipient, even though its name,
    // company and street answers are still stored.
    EXPECT_EQ(CollectEnvelopeAddresses(*t_, document_->answers).recipients.size(), 1u);
}

// Only the writer's name is answered, so the recipient list is empty and no envelope is offered.
TEST_F(Letter, NoRecipientNoEnvelope) {
    answer("WNAM", "Wendy Writer");
    const EnvelopeAddresses found = CollectEnvelopeAddresses(*t_, document_->answers);
    EXPECT_TRUE(found.recipients.empty());
    EXPECT_FALSE(OffersEnvelope(found));
}

} // namespace
} // namespace lawcrate
