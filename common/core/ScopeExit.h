#pragma once

#include <functional>
#include <utility>

namespace common {

// Restores what a command switched off, also when it leaves by an error, so
// a window never stays disabled or under the hourglass.
class ScopeExit
{
public:
    explicit ScopeExit(std::function<void()> restore) : m_restore(std::move(restore)) {}
    ~ScopeExit()
    {
        if (m_restore)
            m_restore();
    }
    void restoreNow()
    {
        auto restore = std::move(m_restore);
        m_restore = nullptr;
        restore();
    }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    std::function<void()> m_restore;
};

} // namespace common
