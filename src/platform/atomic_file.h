#pragma once
// Replacing a user's file without ever leaving half of it behind: the new
// contents go to a temporary file in the same folder, are flushed to disk and
// then renamed over the old file, so a crash or a full disk leaves either the
// old file or the new one.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/unique_fd.h"

namespace lawcrate {

// Writes size bytes at data to path as described above. The new file keeps
// the read and write permissions of the file it replaces (never its
// set-user-id, set-group-id, sticky or execute bits), or gets 0600 (personal
// data). A link is followed and the file it names replaced. A device, pipe or
// socket at path is written directly and never replaced (and refused with
// keepLocked). Temporary files that killed saves of the same target left
// behind are removed once the new file is in place.
// With keepLocked the new file is locked (flock LOCK_EX) before it takes the
// old one's place and its descriptor is returned, so that a document never
// becomes free for another process while it is being saved; otherwise the
// result is empty. Throws StorageError; after a failure the old file is
// unchanged and no temporary file remains.
UniqueFd replaceFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size,
                               bool keepLocked);

} // namespace lawcrate
