#pragma once
// The texts that tell the user why a document could not be opened or saved,
// chosen by the storage layer's failure, the answer store's code or a damaged
// stream. The file's path goes where the text names the file.

#include <string>

#include "platform/storage_error.h"

namespace lawcrate {

std::string StorageMessage(StorageErrorCode code, const std::string& path);

// The answer store's codes that name a storage failure; the others are
// "An unexpected error occurred.".
std::string AnswerStoreMessage(int storeCode, const std::string& path);

// A stream that cannot be what it claims.
std::string CorruptedFileMessage(const std::string& path);

} // namespace lawcrate
