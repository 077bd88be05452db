#include "document/document_password.h"

#include <QString>

#include <sodium.h>
#include <stdexcept>
#include <string_view>

#include "platform/encoding.h"

namespace lawcrate {

namespace {

constexpr std::string_view kUtf8Form = "utf8:";

// The password as the stored form hashes it: one spelling of each
// character (a composed "é" and an "e" with a combining accent are the
// same), letters folded so that case does not matter.
std::string foldedUtf8(const std::string& password) {
    return QString::fromUtf8(password.data(), static_cast<qsizetype>(password.size()))
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .toUtf8()
        .toStdString();
}

// How documents saved before folded the password: Windows-1252 letters to
// lower case, accented capitals too.
std::string foldedCp1252(const std::string& s) {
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

bool verifies(const std::string& hash, const std::string& folded) {
    // A damaged or hostile file could ask for any amount of work: only our own
    // cost settings are verified.
    if (crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), folded.data(), folded.size()) == 0;
}

} // namespace

std::string HashDocumentPassword(const std::string& password) {
    if (password.empty()) return {};
    initialise();
    const std::string folded = foldedUtf8(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, folded.data(), folded.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to protect the password");
    return std::string(kUtf8Form) + out;
}

bool DocumentPasswordMatches(const std::string& stored, const std::string& entered) {
    if (stored.empty()) return true;
    initialise();
    if (stored.starts_with(kUtf8Form))
        return verifies(stored.substr(kUtf8Form.size()), foldedUtf8(entered));
    // Saved before: the password went through Windows-1252 as it does here.
    return verifies(stored, foldedCp1252(utf8ToCp1252(entered)));
}

bool DocumentPasswordsEqual(const std::string& a, const std::string& b) {
    return foldedUtf8(a) == foldedUtf8(b);
}

} // namespace lawcrate
