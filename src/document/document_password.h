#pragma once
// The password that guards opening a document in this program. It is kept
// as a salted, slow hash of the password with its letters folded to lower
// case (so that comparing ignores case), never in a form that gives the
// password back. It does not encrypt the file.

#include <string>

namespace lawcrate {

// Said when an entered password does not match.
inline constexpr const char* kIncorrectPassword =
    "An incorrect password has been entered.  Please enter the correct password.";

// The stored form of a password; empty for no password.
std::string HashDocumentPassword(const std::string& password);
// Whether the entered password matches the stored form; any password matches
// an empty stored form.
bool DocumentPasswordMatches(const std::string& stored, const std::string& entered);
// Whether two typed passwords are the same once folded as the stored form is.
bool DocumentPasswordsEqual(const std::string& a, const std::string& b);

} // namespace lawcrate
