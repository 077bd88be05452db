/*
 * Builds, on first call, the registry of every class an archive may meet in a template stream, and
 * returns that same registry to every later caller.
 */
#include "template/template_classes.h"

#include "template/doc_info.h"

namespace lawcrate {

const ClassRegistry& templateClasses() {
    // A function-local static runs this lambda once, and C++11 makes that initialisation
    // thread-safe.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        // Only classes added here are in the registry, so a new persistent template type needs its
        // classInfo in this list.
        for (const RuntimeClass* cls : {&CTleaf::classInfo,
                                        &CTnode::classInfo,
                                        &CStorageItem::classInfo,
                                        &CTstorage::classInfo,
                                        &CcsiScreens::classInfo,
                                        &CcsiSection::classInfo,
                                        &CcsiParagraph::classInfo,
                                        &CcsiFragment::classInfo,
                                        &CcsiTextFragment::classInfo,
                                        &CcsiTabFragment::classInfo,
                                        &CcsiEntryFragment::classInfo,
                                        &CcsiOleFragment::classInfo,
                                        &CcsiParaStyle::classInfo,
                                        &CcsiCharStyle::classInfo,
                                        &CcsiString::classInfo,
                                        &CTab::classInfo,
                                        &CcsiFields::classInfo,
                                        &CcsiField::classInfo,
                                        &CcsiEntryField::classInfo,
                                        &CcsiPiEntryField::classInfo,
                                        &CcsiControlField::classInfo,
                                        &CStringList::classInfo,
                                        &CIVQTemplate::classInfo,
                                        &CcsiIVQTemplates::classInfo,
                                        &CIvqToken::classInfo,
                                        &CAtoken::classInfo,
                                        &CExternalMethod::classInfo,
                                        &CcsiDocInfo::classInfo})
            r.add(cls);
        return r;
    }();
    return registry;
}

} // namespace lawcrate
