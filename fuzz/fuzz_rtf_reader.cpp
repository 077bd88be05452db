// Feeds damaged RTF to the reader. Whatever it reads must be a document
// whose text and length agree, and whose formats can be asked anywhere.

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <string>

#include "richtext/rich_text_document.h"
#include "richtext/rtf_reader.h"

namespace {

// Fonts need a GUI application; the offscreen platform gives one without a
// display. Made once, for the whole run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureApplication();
    const std::string rtf(reinterpret_cast<const char*>(data), size);
    lawcrate::RichTextDocument doc;
    lawcrate::ReadRtf(rtf, doc);
    const std::int64_t length = doc.length();
    if (static_cast<std::int64_t>(doc.text().size()) != length) __builtin_trap();
    for (std::int64_t p = 0; p <= length; p += 1 + length / 16) {
        (void)doc.charFormatAt(p);
        (void)doc.paragraphFormatAt(p);
    }
    return 0;
}
