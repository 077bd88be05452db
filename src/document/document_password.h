#pragma once
// The password that guards opening a document in this program. It is kept
// as a salted, slow hash of the password with its letters folded to lower
// case (so that comparing ignores case), never in a form that gives the
// password back. It does not encrypt the file.
//
// Passwords are given as typed, in UTF-8. The stored form hashes the UTF-8
// bytes of the password in Unicode normal form C, case folded, and starts
// with "utf8:". Documents saved before hashed the password's Windows-1252
// bytes (a character outside Windows-1252 became "?"); their stored form is
// the bare hash, and it is still checked that way.

#include <string>

namespace lawcrate {

// Said when an entered password does not match.
inline constexpr const char* kIncorrectPassword =
    "An incorrect password has been entered.  Please enter the correct password.";

// The stored form of a password (UTF-8); empty for no password.
std::string HashDocumentPassword(const std::string& password);
// Whether the entered password (UTF-8) matches the stored form, of either
// kind; any password matches an empty stored form.
bool DocumentPasswordMatches(const std::string& stored, const std::string& entered);
// Whether two typed passwords (UTF-8) are the same once folded as the stored
// form is.
bool DocumentPasswordsEqual(const std::string& a, const std::string& b);

} // namespace lawcrate
