#pragma once
// Texts of templates and documents (Windows-1252 bytes) as the windows show
// them, and back.

#include <QString>
#include <string>

#include "platform/encoding.h"

namespace lawcrate {

inline QString fromCp1252(const std::string& s) {
    return QString::fromStdString(cp1252ToUtf8(s));
}

inline std::string toCp1252(const QString& s) {
    return utf8ToCp1252(s.toStdString());
}

} // namespace lawcrate
