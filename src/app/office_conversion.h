#pragma once
// Word processor files are made by the office suite's converter, run
// headless on our RTF: its own profile and temporary folder in a private
// folder that is removed afterwards, an argument vector, a time limit, and
// a way for the caller to show progress and cancel while it runs.

#include <functional>
#include <optional>
#include <string>

namespace lawcrate {

struct OfficeConverter {
    std::string program; // the converter's path; empty when there is none
    int timeoutMs = 120000;
    // Called about ten times a second while the converter runs; false cancels.
    std::function<bool()> keepWaiting;
};

// "soffice" on the search path, or empty.
std::string FindOfficeProgram();

enum class OfficeFormat { Doc, Docx, Pdf };

struct OfficeConversion {
    std::optional<std::string> bytes; // the converted file
    std::string error;                // why there is none
};

OfficeConversion ConvertRtf(const std::string& rtf, OfficeFormat format,
                            const OfficeConverter& converter);

} // namespace lawcrate
