/*
 * Turns each archive failure cause into the fixed sentence the error report shows, with no detail
 * or formatting placeholders.
 */
#include "store/archive_error.h"

namespace lawcrate {

std::string archiveCauseText(ArchiveCause cause) {
    switch (cause) {
    case ArchiveCause::None:
        return "No error occurred.";
    case ArchiveCause::Generic:
        return "Unspecified error.";
    case ArchiveCause::ReadOnly:
        return "Tried to read from an archive opened for storing.";
    case ArchiveCause::EndOfFile:
        return "Reached end of file while reading an object.";
    case ArchiveCause::BadIndex:
        return "Invalid file format.";
    case ArchiveCause::BadClass:
        return "Tried to read an object into an object of the wrong type.";
    case ArchiveCause::BadSchema:
        return "Tried to read an object with a different version of the class.";
    // Any value without its own case above gets this general text.
    default:
        return "An undefined error occurred.";
    }
}

} // namespace lawcrate
