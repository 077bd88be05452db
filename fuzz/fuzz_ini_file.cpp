// Feeds damaged settings files to the INI reader, and what it reads to the
// date settings built from it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ini_file.h"
#include "values/date_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lawcrate::IniFile ini = lawcrate::IniFile::parse(text);
    lawcrate::LoadDateSettings(ini);
    return 0;
}
