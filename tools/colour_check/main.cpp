// brimble_colourcheck --assets DIR [--verbose]: checks the generated artwork under
// simulated colour blindness (colour_vision.h). Prints what some sight cannot tell apart
// or read and exits 1 then, else 0; --verbose prints every distance.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "colour_vision.h"

using namespace brimble::vision;

// Exit code 2 means a bad command line, kept apart from 1, which means that the artwork failed.
int main(int argc, char** argv) {
    std::filesystem::path dir;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        // A trailing --assets without a directory fails this test and falls through to the usage
        // message.
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else {
            std::fprintf(stderr, "usage: brimble_colourcheck --assets DIR [--verbose]\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: brimble_colourcheck --assets DIR [--verbose]\n");
        return 2;
    }
    if (verbose) {
        std::optional<Grid> blue = readGrid(dir / kBlueSquare);
        for (const std::string& other : otherPieces()) {
            std::optional<Grid> grid = readGrid(dir / other);
            // Skipped quietly because this table does not affect the result; confusions reads the
            // files again and reports such a pair.
            if (!blue || !grid) continue;
            std::printf("%-8s vs %-8s", kBlueSquare.c_str(), other.c_str());
            for (Sight sight : kSights) std::printf("  %s %5.1f", toString(sight), appearanceDistance(*blue, *grid, sight));
            std::printf("\n");
        }
    }
    // Both checks run before anything is judged, so one run lists the piece problems and the field
    // problems together.
    std::vector<Confusion> problems = confusions(dir, kBlueSquare, otherPieces());
    std::vector<Confusion> sinking = unreadable(dir, fieldMarks(), kField);
    for (const Confusion& c : problems) {
        std::printf("confusable under %s: %s and %s (%.1f)\n", toString(c.sight), c.first.c_str(), c.second.c_str(),
                    c.distance);
    }
    for (const Confusion& c : sinking) {
        std::printf("hard to read under %s: %s on %s (%.1f)\n", toString(c.sight), c.first.c_str(), c.second.c_str(),
                    c.distance);
    }
    if (problems.empty() && sinking.empty()) std::printf("every piece told apart and every mark readable\n");
    // An image that cannot be read also leads to 1, because the checks enter it as a pair with
    // distance 0 under typical sight. An empty or wrong directory therefore cannot pass.
    return problems.empty() && sinking.empty() ? 0 : 1;
}
