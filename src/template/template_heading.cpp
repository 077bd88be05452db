/*
 * Reads only the document-information stream of a template's compound storage and copies its
 * heading fields into a TemplateHeading. Any ArchiveError while reading is rethrown as a
 * TemplateLoadError that names the stream. The path overload opens the file for shared reading and
 * hands its root to the storage overload.
 */
#include "template/template_heading.h"

#include "store/archive.h"
#include "template/template_classes.h"
#include "template/template_file.h"

namespace lawcrate {

TemplateHeading ReadTemplateHeading(const CompoundStorage& root) {
    const CompoundStream* stream = root.openStream(stream_names::kDocInfo);
    if (!stream)
        throw TemplateLoadError(stream_names::kDocInfo, std::nullopt, "the stream is missing");
    CcsiDocInfo info;
    try {
        Archive ar(stream->data(), templateClasses());
        info.SerializeHeading(ar);
    } catch (const ArchiveError& e) {
        // The archive's cause travels on with the stream's name, while a missing stream above
        // reports no cause.
        throw TemplateLoadError(stream_names::kDocInfo, e.cause(), e.what());
    }
    TemplateHeading heading;
    heading.title = std::move(info.title);
    heading.variantName = std::move(info.variantName);
    heading.description = std::move(info.description);
    heading.searchKeywords = std::move(info.searchKeywords);
    heading.helpFile = std::move(info.helpFile);
    heading.catalogKind = info.catalogKind;
    return heading;
}

TemplateHeading ReadTemplateHeading(const std::string& path) {
    // file stays alive until the storage overload returns, so the root storage it hands out
    // remains open while the heading is read.
    auto file = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
    return ReadTemplateHeading(file->root());
}

} // namespace lawcrate
