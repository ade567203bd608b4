// tellaby-write-methods: writes the built-in methods file at build time, so that an
// installed game finds a ready Methods.tby beside it and never needs to write into a
// system folder. It writes through the same function as the game does when the file is
// missing, so the bytes are the same.
#include "library/MethodsFile.h"

#include <cstdio>

int main(int Argc, char** Argv)
{
    if (Argc != 2) {
        std::fputs("usage: tellaby-write-methods FILE\n", stderr);
        return 2;
    }
    if (!tellaby::writeDefaultMethods(Argv[1]).ok()) {
        std::fprintf(stderr, "tellaby-write-methods: cannot write \"%s\"\n", Argv[1]);
        return 1;
    }
    return 0;
}
