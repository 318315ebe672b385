#pragma once

#include <QtGlobal>

namespace common {

// A byte of a file name that is no UTF-8 is held in a QString as the lone
// surrogate kHeldByte + byte (valid text never holds one).
inline constexpr char16_t kHeldByte = 0xDC00;   // + a byte of 0x80 to 0xFF

inline bool isHeldByte(char16_t unit)
{
    return unit >= kHeldByte + 0x80 && unit <= kHeldByte + 0xFF;
}

} // namespace common
