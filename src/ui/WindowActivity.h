// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <optional>
#include <utility>

namespace kdr {

// What the window is doing now: nothing, or one command (a panel operation, a file
// command, a search for the panel, a sheet or a wire trace being saved, the About
// box). A command starts only while the window does nothing; the menus and buttons
// follow busyChanged().
class WindowActivity : public QObject {
    Q_OBJECT
public:
    // Held for as long as a command runs, also past the handler that started it (a
    // search); the window is idle again once it goes.
    class Claim {
    public:
        Claim(Claim &&other) noexcept : m_activity(std::exchange(other.m_activity, nullptr)) {}
        Claim &operator=(Claim &&other) noexcept
        {
            if (this != &other) {
                end();
                m_activity = std::exchange(other.m_activity, nullptr);
            }
            return *this;
        }
        ~Claim() { end(); }

    private:
        friend class WindowActivity;
        explicit Claim(WindowActivity *activity) : m_activity(activity) {}
        void end()
        {
            if (auto *activity = std::exchange(m_activity, nullptr))
                activity->release();
        }
        WindowActivity *m_activity;
    };

    using QObject::QObject;

    // Nothing while another command runs.
    std::optional<Claim> claim();
    bool busy() const { return m_busy; }

signals:
    void busyChanged(bool busy);

private:
    void release();

    bool m_busy = false;
};

} // namespace kdr
