/*
 * Picks the base folder for fuzzing work: /dev/shm when TMPDIR is unset or empty and /dev/shm is a
 * writable, searchable directory, otherwise the system's temporary folder.
 */
#include "FuzzFolder.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace tellaby::fuzz {

std::filesystem::path workFolderBase()
{
    const char* tmpDir = std::getenv("TMPDIR");
    std::error_code ec;
    if ((tmpDir == nullptr || *tmpDir == '\0') && std::filesystem::is_directory("/dev/shm", ec) &&
        access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace tellaby::fuzz
