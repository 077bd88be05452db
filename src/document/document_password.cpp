#include "document/document_password.h"

#include <cctype>
#include <sodium.h>
#include <stdexcept>

namespace lawcrate {

namespace {

// Windows-1252 letters folded to lower case, accented capitals too.
std::string caseFolded(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            c = static_cast<char>(b + 32);
        else if (b == 0x8A || b == 0x8C || b == 0x8E)
            c = static_cast<char>(b + 16);
        else if (b == 0x9F)
            c = static_cast<char>(0xFF);
    }
    return out;
}

void initialise() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("the password library cannot start");
}

} // namespace

std::string HashDocumentPassword(const std::string& password) {
    if (password.empty()) return {};
    initialise();
    const std::string folded = caseFolded(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, folded.data(), folded.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to protect the password");
    return out;
}

bool DocumentPasswordMatches(const std::string& stored, const std::string& entered) {
    if (stored.empty()) return true;
    initialise();
    // A damaged or hostile file could ask for any amount of work: only our own
    // cost settings are verified.
    if (crypto_pwhash_str_needs_rehash(stored.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    const std::string folded = caseFolded(entered);
    return crypto_pwhash_str_verify(stored.c_str(), folded.data(), folded.size()) == 0;
}

bool DocumentPasswordsEqual(const std::string& a, const std::string& b) {
    return caseFolded(a) == caseFolded(b);
}

} // namespace lawcrate
