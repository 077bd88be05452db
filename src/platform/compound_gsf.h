#pragma once
// The bridge between our storage tree and libgsf's compound-file reader and
// writer. Internal to the platform layer.

#include "platform/compound_file.h"

namespace lawcrate::compound {

// Fills root (which must be empty) from a container held in memory. Throws
// StorageError(InvalidFormat) for anything damaged.
void readTree(const Bytes& bytes, CompoundStorage& root);

// The container holding root's tree. Throws StorageError(WriteFault) when
// libgsf fails or the result could not be read back by readTree.
Bytes writeTree(const CompoundStorage& root);

} // namespace lawcrate::compound
