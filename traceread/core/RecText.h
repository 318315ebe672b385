#pragma once

// The two bytes every reader of a raw data file treats alike.
namespace rec_text {

// Ctrl-Z: the data end there, whatever follows.
constexpr char kEndOfData = 26;

// Any control byte or space parts two words.
inline bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

} // namespace rec_text
