// Writes the bundled example template, built in code, until templates are
// compiled from their sources.

#include <iostream>

#include "platform/compound_file.h"
#include "support/template_builder.h"
#include "template/template_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_example_template OUT.CSI\n";
        return 2;
    }
    try {
        auto info = lawcrate::testing::buildEveryClassTemplate();
        auto file = lawcrate::CompoundFile::create(argv[1]);
        lawcrate::StoreTemplate(*info, file->root());
        file->commit();
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
