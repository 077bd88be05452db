#pragma once
// Our own writer of the compound-file container (version 3, 512-byte
// sectors). It puts the directory first, right after the header, so that
// the names of a file's streams stand at a fixed place near its start, where
// a file manager looking at the first few kilobytes finds them. After the
// directory come the mini-stream allocation table, the mini stream (every
// stream shorter than 4096 bytes), the large streams, and last the
// allocation table and its extension. Internal to the platform layer.

#include "platform/compound_file.h"

namespace lawcrate::compound {

// The container holding root's tree. Siblings are stored as a balanced
// binary tree in the container's name order; entries are numbered depth
// first in the order the children were created. Throws
// StorageError(WriteFault) for a tree too large for the container.
Bytes writeContainer(const CompoundStorage& root);

} // namespace lawcrate::compound
