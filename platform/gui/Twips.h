#pragma once

#include <QColor>
#include <cstdint>

// Window layouts are written in twips (1/1440 inch); the screen has 96 dots
// per inch, so 15 twips make one pixel.
constexpr int tw(int twips) { return twips / 15; }

// Colours are written as &H00BBGGRR&: red in the lowest byte.
inline QColor bgr(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
