/*
 * Writes a template file whose document information carries a test's heading; the file is built in
 * memory and committed to the path at the end. Without a base only the DocInfo stream is created;
 * with one, the bundled template is compiled, loaded, given the new heading and written through
 * StoreTemplate.
 */
#include "support/catalog_templates.h"

#include "platform/compound_file.h"
#include "store/archive.h"
#include "support/bundled_templates.h"
#include "template/template_classes.h"
#include "template/template_file.h"

namespace lawcrate::testing {
namespace {

// Copies the six heading fields; anything else in info keeps its value.
void setHeading(CcsiDocInfo& info, const TemplateHeading& heading) {
    info.title = heading.title;
    info.variantName = heading.variantName;
    info.description = heading.description;
    info.searchKeywords = heading.searchKeywords;
    info.helpFile = heading.helpFile;
    info.catalogKind = heading.catalogKind;
}

} // namespace

void writeCatalogTemplate(const std::filesystem::path& path, const TemplateHeading& heading,
                          const std::string& base) {
    auto file = CompoundFile::createInMemory();
    if (base.empty()) {
        CcsiDocInfo info;
        setHeading(info, heading);
        Archive ar(templateClasses());
        info.Serialize(ar);
        file->root().createStream(stream_names::kDocInfo).replace(ar.bytes());
    } else {
        auto bundled = CompoundFile::fromBytes(bundledTemplateBytes(base));
        std::unique_ptr<Template> t = LoadTemplate(bundled->root());
        setHeading(t->info(), heading);
        StoreTemplate(t->info(), file->root());
    }
    file->commitAs(path.string());
}

} // namespace lawcrate::testing
