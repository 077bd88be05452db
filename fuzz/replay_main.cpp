// A plain program around a fuzz target: feeds it every file of the folders
// and files named on the command line, one input at a time, as the fuzzer
// would. Built with any compiler, it keeps the corpus under fuzz/corpus (the
// seeds and every input that once found a fault) running in the test build.
// A fault shows as a crash or a sanitizer report; a missing or empty corpus
// is an error too, so that a mistyped path cannot pass.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path)) {
        inputs.push_back(path);
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " CORPUS-FOLDER-OR-FILE...\n";
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const auto inputs = inputsOf(argv[i]);
        if (inputs.empty()) {
            std::cerr << argv[i] << ": no inputs\n";
            return 1;
        }
        for (const auto& input : inputs) {
            std::ifstream in(input, std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            if (!in.eof() && in.fail()) {
                std::cerr << input.string() << ": cannot be read\n";
                return 1;
            }
            std::cout << input.filename().string() << " (" << bytes.size() << " bytes)\n";
            // A copy of exactly the input's size, so that a read past its end
            // is a sanitizer report here as it is under the fuzzer.
            auto* data = new std::uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)];
            std::copy(bytes.begin(), bytes.end(), data);
            LLVMFuzzerTestOneInput(data, bytes.size());
            delete[] data;
            ++replayed;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    return 0;
}
