// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace kdr {

class FileCommands;
class FileDialogs;
class SwitchPanelView;
struct WorkingState;

// SAVE CONFIGURATION SHEET…: the sheet of what the window holds, as kdr-panel sheet
// makes it of a file. Refused as a save is for an incomplete switch; a cancelled
// dialog does nothing; a failure is told in a message box.
class SheetExport {
public:
    static const QString kTitle, kFilter;

    struct Window {
        WorkingState &state;
        SwitchPanelView &view;
        FileCommands &files;
        FileDialogs &dialogs;
        std::function<QString()> file; // the configuration file in use, or empty
    };
    explicit SheetExport(Window window) : m_window(std::move(window)) {}

    void save();

private:
    Window m_window;
};

} // namespace kdr
