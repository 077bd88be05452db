// lawcrate-make-dictionary SOURCE OUT: writes the legal dictionary file
// from its readable source. Errors are printed as "SOURCE:LINE: message".

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "dictionary/dictionary_source.h"
#include "dictionary/legal_dictionary.h"

int main(int argc, char** argv) {
    // A wrong argument count is a usage error and returns 2; read, parse and write failures return
    // 1.
    if (argc != 3) {
        std::cerr << "usage: lawcrate-make-dictionary SOURCE OUT\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    const std::string outPath = argv[2];
    // Binary mode keeps the bytes as they are; the parser itself trims carriage returns.
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << sourcePath << ": cannot be read\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const lawcrate::DictionarySource source = lawcrate::parseDictionarySource(text);
    for (const auto& e : source.errors)
        std::cerr << sourcePath << ":" << e.line << ": " << e.message << "\n";
    // Every error is printed first, and any error stops before the output file is created.
    if (!source.errors.empty()) return 1;
    try {
        auto file = lawcrate::CompoundFile::create(outPath);
        lawcrate::LegalDictionary dictionary;
        // The file is committed only after the dictionary has been written and closed; an
        // exception from any step is reported with the output path and returns 1.
        dictionary.Open(file->root(), true);
        lawcrate::writeDictionary(source, dictionary);
        dictionary.Close();
        file->commit();
    } catch (const std::exception& e) {
        std::cerr << "lawcrate-make-dictionary: " << outPath << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
