#include "platform/SharedLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tellaby {

#ifdef _WIN32

SharedLibrary::SharedLibrary(const std::string& file)
    : m_file(file), m_handle(reinterpret_cast<void*>(LoadLibraryA(file.c_str())))
{
}

void* SharedLibrary::symbol(const char* name) const
{
    if (m_handle == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

#else

// The library's own references bound now, so that one whose dependencies fall short is
// refused here rather than at a call; its symbols kept to itself.
SharedLibrary::SharedLibrary(const std::string& file)
    : m_file(file), m_handle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

void* SharedLibrary::symbol(const char* name) const
{
    if (m_handle == nullptr)
        return nullptr;
    return dlsym(m_handle, name);
}

#endif

} // namespace tellaby
