// Feeds damaged summary information streams to the reader; whatever it
// accepts must come back the same after being written and read again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/summary_information.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto summary = lawcrate::DecodeSummaryInformation(std::span(data, size));
    if (!summary) return 0;
    const auto again =
        lawcrate::DecodeSummaryInformation(lawcrate::EncodeSummaryInformation(*summary));
    if (again != summary) __builtin_trap();
    return 0;
}
