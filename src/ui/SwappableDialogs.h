// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"

#include <memory>

namespace kdr {

// The window's file dialogs and message boxes, through which everything of the window
// asks: the ones behind them can be swapped (for ones that need no person) while
// whoever uses them, and what they keep, stays.
class SwappableDialogs : public FileDialogs {
public:
    explicit SwappableDialogs(std::unique_ptr<FileDialogs> dialogs) : m_dialogs(std::move(dialogs)) {}
    void swap(std::unique_ptr<FileDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    std::optional<QString> saveFileName(const QString &title, const QString &filter, const QString &preset) override
    {
        return m_dialogs->saveFileName(title, filter, preset);
    }
    std::optional<QString> openFileName(const QString &title, const QString &filter, const QString &preset) override
    {
        return m_dialogs->openFileName(title, filter, preset);
    }
    void showMessage(const QString &text) override { m_dialogs->showMessage(text); }
    CloseAnswer askSaveChanges(LosingEdits before) override { return m_dialogs->askSaveChanges(before); }

private:
    std::unique_ptr<FileDialogs> m_dialogs;
};

} // namespace kdr
