#pragma once

#include <filesystem>

namespace tellaby::fuzz {

// Where a fuzz target keeps the files it rewrites for every input: $TMPDIR when it is
// set, else the memory file system /dev/shm when there is one, else the system's
// temporary folder. On a disk, rewriting a file thousands of times a second is slow.
std::filesystem::path workFolderBase();

} // namespace tellaby::fuzz
