// soundgen <output folder> <sound list>...
// Makes the placeholder WAV files named by each list.
#include <cstdio>
#include <string>

#include "SoundGenerator.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundgen <output folder> <sound list>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!sgtool::generateSounds(argv[i], argv[1], error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
