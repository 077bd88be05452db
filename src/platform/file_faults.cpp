/*
 * Counts file operations and makes the planned n-th one return the planned errno, for tests of
 * failing saves.
 */
#include "platform/file_faults.h"

#include <atomic>

namespace lawcrate {

namespace {
std::atomic<std::size_t> planned{0};
std::atomic<int> plannedError{0};
std::atomic<std::size_t> counted{0};
} // namespace

void PlanFileFault(std::size_t n, int error) {
    planned = n;
    plannedError = error;
    counted = 0;
}

std::size_t FileOperationsSoFar() {
    return counted;
}

int InjectedFileFault(FileOperation) {
    // Numbers start at 1, so a plan of 0 never makes anything fail.
    const std::size_t number = ++counted;
    return number == planned ? plannedError.load() : 0;
}

} // namespace lawcrate
