#pragma once

#include <string_view>

namespace tellaby {

// The outcome of a core operation: Ok, or the message that tells the user what went
// wrong, in the program's own words. The core never shows a message itself.
class TStatus {
public:
    constexpr TStatus() = default;
    static constexpr TStatus Fail(std::string_view Message) { return TStatus(Message); }

    constexpr bool Ok() const { return FMessage.empty(); }
    constexpr std::string_view Message() const { return FMessage; }

private:
    constexpr explicit TStatus(std::string_view Message) : FMessage(Message) {}
    std::string_view FMessage;
};

} // namespace tellaby
