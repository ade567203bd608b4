#pragma once

#include <array>

// The grid's zoom, in percent of its actual size: the steps of View > Zoom In and Zoom Out.
namespace tellaby::ZoomSteps {

inline constexpr int ActualSize = 100;
inline constexpr std::array<int, 7> Steps{50, 75, 100, 125, 150, 175, 200};

// The next step up or down from Percent; Percent itself at either end.
constexpr int zoomIn(int percent)
{
    for (const int step : Steps)
        if (step > percent)
            return step;
    return Steps.back() > percent ? Steps.back() : percent;
}

constexpr int zoomOut(int percent)
{
    for (auto step = Steps.rbegin(); step != Steps.rend(); ++step)
        if (*step < percent)
            return *step;
    return Steps.front() < percent ? Steps.front() : percent;
}

// A stored zoom that is not one of the steps (damaged, or from no such version) is the
// actual size.
constexpr bool isStep(int percent)
{
    for (const int step : Steps)
        if (step == percent)
            return true;
    return false;
}

} // namespace tellaby::ZoomSteps
