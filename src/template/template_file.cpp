/*
 * Loads and stores a template as seven named streams, with forEachStream driving both directions
 * so that stream order, top objects and contexts are written once. Loading reads each stream into
 * a fresh CcsiDocInfo and records any bytes left after each. It then builds the Template with its
 * field maps and runs the rule base check before returning. A stream's archive failures and length
 * errors become TemplateLoadError naming that stream. The path overload opens the compound file
 * first and reports a failure to open through the notifier instead of throwing.
 */
#include "template/template_file.h"

#include "store/archive.h"
#include "template/rule_base_check.h"
#include "template/template_classes.h"

namespace lawcrate {

const std::vector<std::string>& templateStreamNames() {
    using namespace stream_names;
    // Kept in the order that forEachStream visits the streams.
    static const std::vector<std::string> names{
        kDocInfo, kScreens, kFields, kLogic, kQuestionTemplates, kExternalMethods, kPickLists};
    return names;
}

TemplateLoadError::TemplateLoadError(std::string stream, std::optional<ArchiveCause> cause,
                                     const std::string& detail)
    : std::runtime_error(detail), stream_(std::move(stream)), cause_(cause) {}

namespace {

// Calls serialize(archive) for the stream's top object, in the direction
// given, with the root record as context where the stream needs it.
// Returns how many bytes followed the stream's stored form.
template <class Serialize>
std::size_t loadStream(const CompoundStorage& root, const std::string& name, CcsiDocInfo* context,
                       Serialize serialize) {
    const CompoundStream* stream = root.openStream(name);
    // A missing stream throws with no cause, which separates it from a damaged one.
    if (!stream) throw TemplateLoadError(name, std::nullopt, "the stream is missing");
    try {
        Archive ar(stream->data(), templateClasses());
        // context is null for streams that do not need the root record.
        ar.setContext(context);
        serialize(ar);
        // Leftover bytes are returned for reporting, not refused.
        return ar.remaining();
    } catch (const ArchiveError& e) {
        throw TemplateLoadError(name, e.cause(), e.what());
    } catch (const std::length_error& e) {
        // A std::length_error raised while reading is reported as BadIndex, so it too names the
        // stream.
        throw TemplateLoadError(name, ArchiveCause::BadIndex, e.what());
    }
}

template <class Serialize>
void storeStream(CompoundStorage& root, const std::string& name, CcsiDocInfo* context,
                 Serialize serialize) {
    Archive ar(templateClasses());
    ar.setContext(context);
    serialize(ar);
    // The stream's whole contents are replaced by the archive's bytes.
    root.createStream(name).replace(ar.bytes());
}

// The streams in their order, each with its top object and whether the
// root record is its context.
template <class Each> void forEachStream(CcsiDocInfo& info, Each each) {
    using namespace stream_names;
    // This is also the load order: the doc info comes first, and later streams that take &info as
    // context refer into it.
    each(kDocInfo, nullptr, [&](Archive& ar) { info.Serialize(ar); });
    each(kScreens, &info, [&](Archive& ar) { info.body.Serialize(ar); });
    each(kFields, &info, [&](Archive& ar) { info.fields.Serialize(ar); });
    each(kLogic, &info, [&](Archive& ar) { info.ruleBase.Serialize(ar); });
    each(kQuestionTemplates, nullptr, [&](Archive& ar) { info.questionTemplates.Serialize(ar); });
    each(kExternalMethods, &info, [&](Archive& ar) { info.externalMethods.Serialize(ar); });
    each(kPickLists, nullptr, [&](Archive& ar) { info.pickLists.Serialize(ar); });
}

} // namespace

Template::Template(std::unique_ptr<CcsiDocInfo> info) : info_(std::move(info)) {
    buildFieldMaps();
}

void Template::buildFieldMaps() {
    byToken_.clear();
    byNumber_.clear();
    const CcsiFields& root = info_->fields;
    // Fields are numbered in preorder. Numbering stops after 65,536 fields, numbers 0 to 0xFFFF,
    // and any later fields are in neither map.
    for (CTleaf* node = root.FirstChild(); node && byNumber_.size() <= 0xFFFF;
         node = NextInTree(&root, node)) {
        auto* field = static_cast<CcsiField*>(node); // the fields tree holds fields only
        // On a duplicate token, the field later in preorder wins the token map, while both keep
        // their numbers.
        byToken_[field->token()] = field;
        byNumber_.push_back(field);
    }
}

CcsiField* Template::FindFieldByToken(std::uint32_t token) const {
    auto it = byToken_.find(token);
    return it == byToken_.end() ? nullptr : it->second;
}

CcsiField* Template::FindFieldByNumber(std::uint32_t number) const {
    return number < byNumber_.size() ? byNumber_[number] : nullptr;
}

std::unique_ptr<Template> LoadTemplate(const CompoundStorage& root) {
    auto info = std::make_unique<CcsiDocInfo>();
    std::vector<std::pair<std::string, std::size_t>> unread;
    forEachStream(*info, [&](const char* name, CcsiDocInfo* context, auto serialize) {
        // Streams with nothing left over are not recorded.
        if (const std::size_t left = loadStream(root, name, context, serialize))
            unread.emplace_back(name, left);
    });
    auto t = std::make_unique<Template>(std::move(info));
    // The check runs once the Template exists, because it needs the field maps to test field
    // numbers and their nodes.
    t->setUnreadBytes(std::move(unread));
    // The machine follows the image's offsets and indexes as they stand, so
    // an image that points outside itself is refused like a damaged stream.
    if (auto why = CheckRuleBase(*t))
        throw TemplateLoadError(stream_names::kLogic, ArchiveCause::BadIndex, *why);
    return t;
}

std::unique_ptr<Template> LoadTemplate(const std::string& path, Notifier& notifier) {
    std::unique_ptr<CompoundFile> file;
    try {
        file = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
    } catch (const StorageError&) {
        notifier.notify(kCouldNotReadTemplate, "", NotifyButtons::Ok);
        return nullptr;
    }
    return LoadTemplate(file->root());
}

void StoreTemplate(CcsiDocInfo& info, CompoundStorage& root) {
    // Uses the same forEachStream as loading, so the stored streams and their order match what is
    // loaded.
    forEachStream(info, [&](const char* name, CcsiDocInfo* context, auto serialize) {
        storeStream(root, name, context, serialize);
    });
}

} // namespace lawcrate
