#pragma once

#include <memory>

namespace rigsheet {

// Standard input as the password prompt reads it; each platform's folder
// holds the calls.

// Turns the terminal's echo off for its lifetime.
class EchoOff
{
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    struct Saved;   // the terminal's mode before
    std::unique_ptr<Saved> m_saved;
    bool m_active = false;
};

// Reads one byte straight from the descriptor: no stdio buffer keeps a copy.
bool readInputByte(char &c);

} // namespace rigsheet
