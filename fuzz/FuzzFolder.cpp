#include "FuzzFolder.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace tellaby::fuzz {

std::filesystem::path WorkFolderBase()
{
    const char* TmpDir = std::getenv("TMPDIR");
    std::error_code Ec;
    if ((TmpDir == nullptr || *TmpDir == '\0') && std::filesystem::is_directory("/dev/shm", Ec) &&
        access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace tellaby::fuzz
