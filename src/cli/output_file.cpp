/*
 * Writes a command's output bytes to the given stream when the path is "-" and otherwise through
 * replaceFileAtomically, and finds the first output that would overwrite an input. A failed stream
 * write becomes a StorageError that carries its errno.
 */
#include "cli/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/storage_error.h"

namespace lawcrate {

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
    if (path == kStandardOutput) {
        errno = 0;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            // errno was cleared before the write, so a nonzero value here comes from this write;
            // if the failure left it at zero, EIO is reported instead.
            const int err = errno ? errno : EIO;
            throw StorageError(
                StorageError::codeForErrno(err),
                std::string("cannot write to standard output: ") + std::strerror(err), err);
        }
        return;
    }
    replaceFileAtomically(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                          false);
}

std::string OutputOverInputError(const std::vector<std::string>& outputs,
                                 const std::vector<std::string>& inputs) {
    for (const std::string& output : outputs) {
        // Empty paths and "-" name no file, so they cannot clash with an input. Only the first
        // output that clashes is reported.
        if (output.empty() || output == kStandardOutput) continue;
        if (const std::string input = InputOverwrittenBy(output, inputs); !input.empty())
            return output + ": is the same file as the input " + input +
                   "; choose another name for the output";
    }
    return {};
}

} // namespace lawcrate
