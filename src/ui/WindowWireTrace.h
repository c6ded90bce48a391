// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/WireTrace.h"

#include <QString>

#include <functional>

namespace kdr {

class FileCommands;
class FileDialogs;

// The wire trace of the window's panel operations, kept in memory for as long as the
// window lives, and SAVE WIRE TRACE…, which writes it to a text file for a service desk.
class WindowWireTrace {
public:
    static const QString kTitle, kFilter, kNothingYet;
    // What every trace begins with.
    static const QString kFirstWords;

    struct Window {
        FileCommands &files;
        FileDialogs &dialogs;
        std::function<QString()> device; // the port the window uses
        std::function<QString()> file;   // the configuration file in use, or empty
    };
    explicit WindowWireTrace(Window window);
    ~WindowWireTrace();
    WindowWireTrace(const WindowWireTrace &) = delete;
    WindowWireTrace &operator=(const WindowWireTrace &) = delete;

    void save();
    // What save() writes.
    QString text() const;

private:
    Window m_window;
    WireTraceMemory m_memory;
};

} // namespace kdr
