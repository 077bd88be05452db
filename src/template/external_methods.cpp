/*
 * Streams one call into a program method: its version word, number, three strings, then a count
 * and one dword token per argument field, loading into a cleared list.
 */
#include "template/external_methods.h"

#include "store/archive.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CExternalMethod, "CExternalMethod", CTleaf, 0)

void CExternalMethod::Serialize(Archive& ar) {
    CTleaf::Serialize(ar);
    serializeDword(ar, methodNumber);
    serializeString(ar, methodName);
    serializeString(ar, leadingArgument);
    serializeString(ar, reservedString);
    if (ar.IsLoading()) {
        std::uint32_t n = ar.readCount(4);
        argumentFields.clear();
        argumentFields.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            argumentFields.push_back(ar.readDword());
    } else {
        ar.writeCount(static_cast<std::uint32_t>(argumentFields.size()));
        // Tokens are written in argument order, matching the order they are read back.
        for (std::uint32_t token : argumentFields)
            ar.writeDword(token);
    }
}

} // namespace lawcrate
