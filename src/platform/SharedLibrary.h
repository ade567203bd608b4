#pragma once

#include <map>
#include <mutex>
#include <string>

namespace tellaby {

// A shared library loaded by its file name when it is first needed, not when the program
// starts: by the soname the build read ("libzip.so.4"), so that no other version is loaded
// behind the headers' back. A library once loaded stays loaded for the program's life, as
// the functions found in it may be called at any time.
class SharedLibrary {
public:
    // Loads File; isLoaded() says whether it is there.
    explicit SharedLibrary(const std::string& file);

    bool isLoaded() const { return m_handle != nullptr; }
    const std::string& file() const { return m_file; }
    // Finds the function Name, with the type of Function; false, and null, when the library
    // is not loaded or lacks it. On POSIX the search reaches the libraries it needs too.
    template <typename F> bool resolve(const char* name, F& function) const
    {
        function = reinterpret_cast<F>(symbol(name));
        return function != nullptr;
    }

    // The functions of File that Find resolves (a table with its own word for what went
    // wrong), found once for the program's life whatever the outcome, and shared by every
    // caller and thread that asks for the same file.
    template <typename Functions>
    static const Functions& functions(const std::string& file,
                                      Functions (*find)(const SharedLibrary& library))
    {
        static std::mutex mutex;
        static std::map<std::string, Functions> found;
        const std::lock_guard lock(mutex);
        auto it = found.find(file);
        if (it == found.end())
            it = found.emplace(file, find(SharedLibrary(file))).first;
        return it->second;
    }

private:
    void* symbol(const char* name) const;

    std::string m_file;
    void* m_handle = nullptr;
};

} // namespace tellaby
