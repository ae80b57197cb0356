// korvash-make-phrases: lays out a sample quick-phrase file "chat.txt" in the client's program
// folder, so that the quick-phrase window has phrases to send:
//
//   korvash-make-phrases <program folder>
//
// A "chat.txt" already in the folder is the player's own and is kept.
#include <cstdio>
#include <filesystem>

#include "sample_phrases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvash-make-phrases <program folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path file = folder / "chat.txt";
    switch (phrases::writeSamplePhraseFile(folder)) {
        case phrases::FileOutcome::Written:
            std::printf("korvash-make-phrases: wrote %s\n", file.c_str());
            return 0;
        case phrases::FileOutcome::Kept:
            std::printf("korvash-make-phrases: kept %s\n", file.c_str());
            return 0;
        case phrases::FileOutcome::Failed:
            break;
    }
    std::fprintf(stderr, "korvash-make-phrases: cannot write %s\n", file.c_str());
    return 1;
}
