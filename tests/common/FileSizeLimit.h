#pragma once

#include <csignal>
#include <cstdint>

#include <sys/resource.h>

namespace tellaby::test {

// While it lives, no file of this process may grow past Bytes: a write beyond fails with
// EFBIG (the signal it would raise ignored), as a write to a full disk fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::int64_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_earlier);
        rlimit limit = m_earlier;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_earlier);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit could be set.
    bool isSet() const { return m_set; }

private:
    rlimit m_earlier{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

} // namespace tellaby::test
