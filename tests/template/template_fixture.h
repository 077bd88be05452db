#pragma once
// Helpers shared by the template tests: build, write and reload templates
// in memory, and edit single streams.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/compound_file.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace lawcrate::testing {

// The seven streams of a template, written into a fresh container.
inline std::unique_ptr<CompoundFile> writeTemplate(CcsiDocInfo& info) {
    auto file = CompoundFile::createInMemory();
    StoreTemplate(info, file->root());
    return file;
}

inline std::unique_ptr<Template> reload(CcsiDocInfo& info) {
    auto file = writeTemplate(info);
    return LoadTemplate(file->root());
}

// The stream and cause a load fails with; "" when it loads.
struct LoadFailure {
    std::string stream;
    std::optional<ArchiveCause> cause;
};
inline LoadFailure loadFailure(const CompoundStorage& root) {
    try {
        LoadTemplate(root);
    } catch (const TemplateLoadError& e) {
        return {e.stream(), e.cause()};
    }
    return {};
}

inline void putWord(Bytes& b, std::size_t at, std::uint16_t v) {
    b.at(at) = v & 0xFF;
    b.at(at + 1) = v >> 8;
}

} // namespace lawcrate::testing
