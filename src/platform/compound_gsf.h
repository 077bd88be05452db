#pragma once
// Our storage tree in and out of the container: read by libgsf after our
// own directory check, written by our own writer and checked the same way.
// Internal to the platform layer.

#include "platform/compound_file.h"

namespace lawcrate::compound {

// Fills root (which must be empty) from a container held in memory. Throws
// StorageError(InvalidFormat) for anything damaged.
void readTree(const Bytes& bytes, CompoundStorage& root);

// The container holding root's tree. Throws StorageError(WriteFault) when
// the tree is too large to store or the result would not pass the check
// that every container we read passes.
Bytes writeTree(const CompoundStorage& root);

} // namespace lawcrate::compound
