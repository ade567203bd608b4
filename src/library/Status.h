#pragma once

#include <string_view>

namespace tellaby {

// The outcome of a core operation: Ok, or the message that tells the user what went
// wrong, in the program's own words. The core never shows a message itself.
class Status {
public:
    constexpr Status() = default;
    static constexpr Status fail(std::string_view message) { return Status(message); }

    constexpr bool ok() const { return m_message.empty(); }
    constexpr std::string_view message() const { return m_message; }

private:
    constexpr explicit Status(std::string_view message) : m_message(message) {}
    std::string_view m_message;
};

} // namespace tellaby
