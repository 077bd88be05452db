#include "app/document_export.h"

#include "platform/encoding.h"
#include "richtext/rich_text_document.h"

namespace lawcrate {

std::string PlainTextForExport(const std::string& controlText) {
    std::string out;
    out.reserve(controlText.size());
    for (std::size_t i = 0; i < controlText.size(); ++i) {
        const char c = controlText[i];
        if (c == '\r' && i + 1 < controlText.size() && controlText[i + 1] == '\n') continue;
        out += c == '\v' ? '\n' : c;
    }
    return cp1252ToUtf8(out);
}

std::string ExportedText(const RichTextDocument& control, ExportFormat format) {
    return format == ExportFormat::Rtf ? control.toRtf() : PlainTextForExport(control.text());
}

} // namespace lawcrate
