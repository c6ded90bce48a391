// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowActivity.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kdr {

class PanelFinder;
class StatusBox;

// FIND THE SWITCH PANEL, from the window: the system's ports greeted at once, yellow
// "SEARCHING FOR THE SWITCH PANEL" meanwhile, then green "SWITCH PANEL FOUND ON COM3"
// with that port chosen as the chooser would choose it, or red "NO SWITCH PANEL
// ANSWERED ON 4 PORTS" or "NO SERIAL PORTS". The window is busy until it has ended.
class PanelSearch : public QObject {
    Q_OBJECT
public:
    struct Window {
        StatusBox &status;
        WindowActivity &activity;
        std::function<QStringList()> ports;          // the ports to search
        std::function<void(const QString &)> choose; // takes a port as chosen in the chooser
    };
    explicit PanelSearch(Window window, QObject *parent = nullptr);
    ~PanelSearch() override;

    // Does nothing while the window is busy.
    void start();
    // Every port stops at its next wait (the window is closing).
    void stop();

private:
    Window m_window;
    std::unique_ptr<PanelFinder> m_finder;
    std::optional<WindowActivity::Claim> m_claim;
};

} // namespace kdr
