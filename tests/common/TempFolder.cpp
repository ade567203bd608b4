/*
 * Makes a new empty folder with a unique name under the system's temporary folder, and deletes it
 * with everything in it when the object is destroyed. The two free functions read or write a whole
 * file as raw bytes.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace tellaby::test {

TempFolder::TempFolder()
{
    std::string Template =
        (std::filesystem::temp_directory_path() / "tellaby-test-XXXXXX").string();
    // mkdtemp replaces the six X's inside the buffer itself, so it needs the string's writable
    // data. A null return means no folder was made, and the constructor throws rather than leave
    // m_path empty.
    if (mkdtemp(Template.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = Template;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(m_path, ec);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers both a failed open and a failed or short write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace tellaby::test
