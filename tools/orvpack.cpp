// orvpack: packs a folder into an archive.
//   orvpack <folder> <stored-path-prefix> <archive>
// e.g. orvpack sample/scripts ../scripts/ sample/scripts.orvdata
#include <exception>
#include <iostream>

#include "archive_writer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: orvpack <folder> <stored-path-prefix> <archive>\n";
        return 2;
    }
    try {
        const auto files = orv::tools::CollectFolder(argv[1], argv[2]);
        if (!orv::tools::WriteFileAtomically(argv[3], orv::tools::BuildArchive(files))) {
            std::cerr << "orvpack: cannot write " << argv[3] << "\n";
            return 1;
        }
        std::cout << "orvpack: " << files.size() << " files -> " << argv[3] << "\n";
    } catch (const std::exception& e) {
        std::cerr << "orvpack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
