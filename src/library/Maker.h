#pragma once

// The maker's contact details and the program's version text, in one place:
// the methods file, its error message and the About window all use them.
namespace tellaby {

inline constexpr const char* ProductName = "Tellaby";
inline constexpr const char* VersionText = "Version 1.2";

inline constexpr const char* MakerName = "Quenfold Software Ltd";
inline constexpr const char* MakerWeb = "www.quenfold.example";
inline constexpr const char* SupportEmail = "tellaby@quenfold.example";
inline constexpr const char* MakerPhone = "01632 960 417";
inline constexpr const char* MakerAddress[4] = {
    "Quenfold House",
    "12 Belfry Lane",
    "Exampleton",
    "EX1 2TB",
};

} // namespace tellaby
