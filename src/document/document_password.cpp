#include "document/document_password.h"

#include <cctype>
#include <sodium.h>
#include <stdexcept>

namespace lawcrate {

namespace {

std::string caseFolded(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
    const std::string folded = caseFolded(entered);
    return crypto_pwhash_str_verify(stored.c_str(), folded.data(), folded.size()) == 0;
}

} // namespace lawcrate
