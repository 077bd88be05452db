/*
 * Turns a document into the bytes written for each export format and writes them to a file.
 * ExportToFile makes an uncoloured copy with the disclaimer in front through ExportCopy, then gets
 * the format's bytes from ExportedBytes. For Word, it passes that RTF through the office converter
 * before replacing the target file. Failures come back in ExportOutcome as text, not as
 * exceptions.
 */
#include "app/document_export.h"

#include <QFileInfo>

#include "document/document_printing.h"
#include "document/document_text.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "richtext/rich_text_document.h"

namespace lawcrate {

std::string PlainTextForExport(const std::string& controlText) {
    std::string out;
    out.reserve(controlText.size());
    for (std::size_t i = 0; i < controlText.size(); ++i) {
        const char c = controlText[i];
        // A '\r' just before '\n' is dropped and the '\n' kept, so "A\r\nB\vC" becomes "A\nB\nC";
        // a lone '\r' stays.
        if (c == '\r' && i + 1 < controlText.size() && controlText[i + 1] == '\n') continue;
        out += c == '\v' ? '\n' : c;
    }
    // Conversion comes last because the control's text is Windows-1252 bytes.
    return cp1252ToUtf8(out);
}

std::unique_ptr<RichTextDocument> ExportCopy(const DocumentText& text) {
    std::unique_ptr<RichTextDocument> copy = text.UncolouredCopy();
    std::string disclaimer;
    for (const std::string& p : DisclaimerParagraphs())
        disclaimer += p + "\r\n\r\n";
    const auto length = static_cast<std::int64_t>(disclaimer.size());
    copy->replace(0, 0, disclaimer, CharFormatSpec{});
    copy->setParagraphFormat(0, length, ParagraphFormatSpec{});
    return copy;
}

std::string ExportedBytes(const RichTextDocument& copy, ExportFormat format,
                          const Margins& margins) {
    switch (format) {
    case ExportFormat::Rtf:
    case ExportFormat::Word:
        // Word yields RTF here; ExportToFile converts it afterwards when an office program is set.
        return copy.toRtf();
    case ExportFormat::Text:
        return PlainTextForExport(copy.text());
    case ExportFormat::TextWithLineBreaks: {
        std::string out;
        for (const std::string& line : DisplayedLines(copy, margins))
            out += line + "\n";
        return out;
    }
    }
    // Reached only for a value outside the enum, and gives empty bytes.
    return {};
}

ExportOutcome ExportToFile(const DocumentText& text, const Margins& margins,
                           const std::string& path, ExportFormat format,
                           const OfficeConverter& converter) {
    ExportOutcome outcome;
    try {
        const std::unique_ptr<RichTextDocument> copy = ExportCopy(text);
        std::string bytes = ExportedBytes(*copy, format, margins);
        if (format == ExportFormat::Word) {
            // With no office program, the RTF is written under the chosen name, and wroteRtf lets
            // the caller say so.
            if (converter.program.empty()) {
                outcome.wroteRtf = true;
            } else {
                // The suffix is compared in any case: "Will.DOCX" gives Docx, while "will.doc", or
                // no suffix at all, gives Doc.
                const bool docx = QFileInfo(QString::fromStdString(path))
                                      .suffix()
                                      .compare(QStringLiteral("docx"), Qt::CaseInsensitive) == 0;
                OfficeConversion converted =
                    ConvertRtf(bytes, docx ? OfficeFormat::Docx : OfficeFormat::Doc, converter);
                // On a failed conversion this returns before writing, so the file at path is left
                // as it was.
                if (!converted.bytes) {
                    outcome.error = converted.error;
                    return outcome;
                }
                bytes = std::move(*converted.bytes);
            }
        }
        replaceFileAtomically(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              bytes.size(), false);
        outcome.written = true;
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    return outcome;
}

} // namespace lawcrate
