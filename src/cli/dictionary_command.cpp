/*
 * Runs the dictionary command. It opens the dictionary file for shared reading and opens the legal
 * dictionary on its root. It then looks up either an entry number, when the argument is all
 * digits, or a term, and prints each title and definition converted from CP1252 to UTF-8.
 */
#include "cli/dictionary_command.h"

#include <algorithm>

#include "cli/terminal_notifier.h"
#include "dictionary/legal_dictionary.h"

namespace lawcrate {

int runDictionary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: lawcrate-cli dictionary FILE.dat WORD|NUMBER\n";
        return 2;
    }
    auto file = CompoundFile::open(args[0], CompoundFile::Mode::ReadShared);
    LegalDictionary dictionary;
    if (!dictionary.Open(file->root(), false)) {
        err << kDictionaryInitError << "\n";
        return 1;
    }
    TerminalNotifier notifier(err);
    auto show = [&](const std::string& title, const std::string& definition) {
        out << cp1252ToUtf8(title) << "\n" << cp1252ToUtf8(definition) << "\n";
    };
    const std::string& what = args[1];
    // An argument counts as a number only when it is non-empty and every character is a digit, so
    // "007" is the number 7 and "7a" is a term.
    const bool number = !what.empty() && std::all_of(what.begin(), what.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    // Entries are numbered in 16 bits; a larger number names none of them.
    constexpr std::size_t kLargestEntry = 0xFFFF;
    // This is the index of the first significant digit, with the "not found" result clamped to the
    // length. For "000123" it is 3, leaving 3 significant digits; for "000" it is 3, leaving none.
    const std::size_t firstDigit = std::min(what.find_first_not_of('0'), what.size());
    // The digit count is tested first so that std::stoul only sees at most five significant digits
    // and cannot overflow. For example, "70000" passes that test but 70000 > 65535 is refused,
    // while "0065535" is accepted as 65535.
    if (number && (what.size() - firstDigit > 5 || std::stoul(what) > kLargestEntry)) {
        err << "no entry " << what << ": entries are numbered 0 to " << kLargestEntry << "\n";
        return 1;
    }
    // A term is typed in UTF-8 and looked up in the dictionary's CP1252.
    bool found = number ? ShowDictionaryEntry(dictionary, notifier,
                                              static_cast<std::uint32_t>(std::stoul(what)), show)
                        : ShowDictionaryTerm(dictionary, notifier, utf8ToCp1252(what), show);
    return found ? 0 : 1;
}

} // namespace lawcrate
