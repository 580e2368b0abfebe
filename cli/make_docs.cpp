// Writes the manual page (`make_docs man FILE`) or the bash completion
// (`make_docs completion FILE`) of quorvant-cli; the build runs it, so that
// both follow the commands' own usage texts.
#include "cli/manual.h"

#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "man") != 0 && std::strcmp(argv[1], "completion") != 0)) {
        std::cerr << "usage: make_docs man|completion FILE\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << (std::strcmp(argv[1], "man") == 0 ? quorvant::cli::manualPage()
                                             : quorvant::cli::bashCompletion());
    out.close();
    if (!out) {
        std::cerr << "make_docs: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
