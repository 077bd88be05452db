#pragma once
// A seam for tests: the file operations of a save (each write, the flush,
// the rename, the folder sync) are counted, and a test can make the n-th of
// them fail with an error of its choice, to show that every failure leaves
// the old file as it was and is reported. Outside tests nothing is planned
// and the count is all that happens.

#include <cstddef>

namespace lawcrate {

enum class FileOperation { Write, Flush, Rename, FolderSync };

// From now on, operation number `n` (counting from 1) fails with errno
// `error`; 0 plans nothing. Resets the count.
void PlanFileFault(std::size_t n, int error);
// The operations counted since the last plan.
std::size_t FileOperationsSoFar();

// For the platform's file writing: counts the operation and gives the errno
// it must fail with, or 0.
int InjectedFileFault(FileOperation operation);

} // namespace lawcrate
