/*
 * Turns the saved print preferences into print additions and builds a print request from the
 * document's mode and margins. The signing instructions are loaded from the template's help file
 * only for a real print that asks for them.
 */
#include "app/print_settings.h"

#include <fstream>
#include <sstream>

#include "app/preferences.h"
#include "document/document.h"
#include "template/template_file.h"

namespace lawcrate {

PrintAdditions PrintAdditionsFrom(const Preferences& p) {
    PrintAdditions out;
    out.signingInstructions = p.isOn(Preference::PrintSigning);
    out.initials = p.isOn(Preference::PrintInitial);
    out.draft = p.isOn(Preference::PrintDraft);
    out.letterheadSpace = p.isOn(Preference::PrintLetterHead);
    return out;
}

std::vector<HelpParagraph> SigningInstructionsOf(const Document& doc) {
    const Template* t = doc.tmpl();
    if (!t) return {};
    const std::string& name = t->info().helpFile;
    // The template names a file beside it, never one elsewhere.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    const std::string& templatePath = doc.templatePath();
    const std::size_t slash = templatePath.rfind('/');
    // A template path without a slash lies in the current folder, so "." is used; "dir/t" gives
    // the folder "dir".
    const std::string folder = slash == std::string::npos ? "." : templatePath.substr(0, slash);
    std::ifstream in(folder + "/" + name, std::ios::binary);
    // A missing or unreadable help file, like a missing topic below, gives no paragraphs rather
    // than an error.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    auto topic = FindHelpTopic(text.str(), kSigningInstructionsTopic);
    return topic ? topic->paragraphs : std::vector<HelpParagraph>{};
}

PrintRequest PrintRequestFor(const Document& doc, const PrintAdditions& additions, bool preview) {
    PrintRequest request;
    request.additions = additions;
    request.preview = preview;
    request.fromEditor = doc.mode() == ApplicationMode::Editor;
    request.margins = doc.contents().margins;
    // A preview never reads the help file, even when signing instructions are switched on.
    if (additions.signingInstructions && !preview)
        request.signingInstructions = SigningInstructionsOf(doc);
    return request;
}

} // namespace lawcrate
