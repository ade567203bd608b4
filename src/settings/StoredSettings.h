#pragma once

#include "settings/SettingsStore.h"

#include <array>
#include <cstdint>

// The main window's stored values: where they live, their names in the order they are
// read and written, and what a value that is missing reads as.
namespace tellaby::StoredSettings {

inline constexpr SettingsRoot RegistryKey = SettingsRoot::CurrentUser;
inline constexpr const char* Path = "\\Quenfold Software";
// The application title, which names the section.
inline constexpr const char* Section = "Tellaby";

inline constexpr const char* Top = "Top";         // integer: the window's top edge
inline constexpr const char* Left = "Left";       // integer: the window's left edge
inline constexpr const char* Method = "Method";   // integer: index in the method list
inline constexpr const char* Bell = "Bell";       // integer: working bell minus 1
inline constexpr const char* Show = "Show";       // integer: index of the display option
inline constexpr const char* Formula = "Formula"; // boolean: "Show &Formula" checked
inline constexpr const char* Sound = "Sound";     // boolean: "&Sound Off" checked

// Beyond the seven values: the library, own or built-in method being traced when the game
// last closed, as "Library:<title>", "Own:<title>" or "BuiltIn:<title>"; empty when it was a
// methods-file method (which Method then names).
inline constexpr const char* ChosenMethod = "StoredMethod";
// The learning aids: the window's height in pixels (0 for the default), View > Work
// checked, and Method > One Lead Only checked.
inline constexpr const char* Height = "Height";
inline constexpr const char* WorkPanel = "WorkPanel";
inline constexpr const char* OneLead = "OneLead";
// The grid's zoom in percent (View > Zoom In, Zoom Out, Actual Size); 100 is actual size.
inline constexpr const char* Zoom = "Zoom";
inline constexpr int DefaultZoom = 100;

// Sound: the tenor's nominal in hertz and the speed as a peal time in minutes (0 for the
// defaults, 440 Hz and 3:00).
inline constexpr const char* TenorHz = "TenorHz";
inline constexpr const char* PealSpeed = "PealSpeed";
// The ring's size (0 medium, the default; 1 light; 2 heavy) and whether the bells are heard
// with the ringing chamber's reverberation (true, the default) or alone.
inline constexpr const char* RingSize = "RingSize";
inline constexpr const char* Room = "Room";
// Method > Band: in Ring the band follows the ringer's pace (true, the default) or keeps the
// speed chosen; odd stages are rung with a covering tenor (true, the default); the band's
// own striking (0 good, the default; 1 perfect; 2 learners).
inline constexpr const char* BandFollows = "BandFollows";
inline constexpr const char* Cover = "Cover";
inline constexpr const char* BandStriking = "BandStriking";
// How the band starts and ends (Method > Band): the whole pulls of rounds before and after
// the line, 2 to 10 (0 for the default, 2), and how it ends once the method comes round (0
// "Stand", the default; 1 "Stop at rounds").
inline constexpr const char* RoundsPulls = "RoundsPulls";
inline constexpr const char* RingingEnd = "RingingEnd";

// Handbells: Method > Handbells checked, and the pair rung as "3-4" (empty: 1-2). Bell
// keeps the tower bell.
inline constexpr const char* Handbells = "Handbells";
inline constexpr const char* HandbellPair = "HandbellPair";
// Ring's strike keys: the left hand's then the right's, as two characters (empty: "FJ");
// on tower bells either strikes, and Space too.
inline constexpr const char* StrikeKeys = "StrikeKeys";
inline constexpr const char* DefaultStrikeKeys = "FJ";
// Handbells ring without the handstroke gap unless this is true.
inline constexpr const char* HandbellGap = "HandbellGap";

inline constexpr std::array<const char*, 7> ValueNames{Top,  Left,    Method, Bell,
                                                       Show, Formula, Sound};

inline constexpr std::int32_t DefaultInteger = 0;
inline constexpr bool DefaultBool = false;

} // namespace tellaby::StoredSettings
