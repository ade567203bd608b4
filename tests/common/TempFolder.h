#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tellaby::test {

// A new empty folder under the system's temporary folder, removed with its contents
// when the object goes.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(std::string_view Name) const { return FPath / Name; }

private:
    std::filesystem::path FPath;
};

std::string ReadFile(const std::filesystem::path& Path);
void WriteFile(const std::filesystem::path& Path, std::string_view Bytes);

} // namespace tellaby::test
