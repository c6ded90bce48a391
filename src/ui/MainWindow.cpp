// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AccessibleInterfaces.h"
#include "ControlBuilder.h"
#include "DesignationBox.h"
#include "PanelArt.h"
#include "PortChooser.h"
#include "Preferences.h"
#include "QtFileDialogs.h"
#include "AboutBox.h"
#include "PanelSearch.h"
#include "ScreenFit.h"
#include "SelectionList.h"
#include "ServiceMenu.h"
#include "SheetExport.h"
#include "StatusTextBox.h"
#include "WindowFonts.h"
#include "WindowWireTrace.h"
#include "station/StationSetupDialog.h"
#include "station/StationWindow.h"

#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "link/PanelPort.h"
#include "model/SwitchSelection.h"
#include "operations/PanelSession.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace kdr {

namespace {

// The same text as the Title row of the control table; updateTitle builds every window title from
// it.
const QString kTitle = QStringLiteral("RV KDR 10 BUTTON SWITCH PANEL CONFIGURATION PROGRAM");

// System colour 11, the inactive window border of the standard Windows scheme.
const QColor kWindowBackground(212, 208, 200);

} // namespace

MainWindow::MainWindow(const QString &serialDevice, QWidget *parent)
    : QWidget(parent), m_dialogs(std::make_unique<QtFileDialogs>(this))
{
    // Installed before buildControls, so it is in place when the first controls are made.
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kTitle);
    setWindowIcon(programIcon(IconKind::Tool));
    setFixedSize(ScreenFit::clientSizeAt100());
    QPalette p = palette();
    p.setColor(QPalette::Window, kWindowBackground);
    setPalette(p);
    setAutoFillBackground(true);
    // Must come before the session and the file commands: both are given *m_controls.statusBox,
    // which buildControls fills in.
    buildControls();
    // The device is the constructor's argument if given, else the remembered port, else
    // PanelPort's default; a given device is not remembered here.
    QString device = serialDevice.isEmpty() ? Preferences::rememberedPort() : serialDevice;
    if (device.isEmpty())
        device = PanelPort::defaultDevice();
    m_session = std::make_unique<PanelSession>(device, *this, *m_controls.statusBox);
    // The chooser starts out showing the device the session was given.
    m_controls.portChooser->showChosen(device);
    // state() reads from m_session, so the file commands can only be made after the session.
    m_files = std::make_unique<FileCommands>(state(), *this, *m_controls.statusBox, m_dialogs);
    m_files->setStartFolder(Preferences::fileFolder());
    // Last, as the services use m_files, m_session and the status box.
    buildServices();
}

void MainWindow::buildServices()
{
    PortChooser *chooser = m_controls.portChooser;
    // The trace gets the device and the file path through callbacks, which read the session and
    // the window when called rather than when the trace is made.
    m_trace = std::make_unique<WindowWireTrace>(WindowWireTrace::Window{
        *m_files, m_dialogs, [this] { return m_session->device(); }, [this] { return windowFilePath(); }});
    m_sheet = std::make_unique<SheetExport>(
        SheetExport::Window{state(), *this, *m_files, m_dialogs, [this] { return windowFilePath(); }});
    m_search = std::make_unique<PanelSearch>(PanelSearch::Window{*m_controls.statusBox, m_activity,
                                                                 [chooser] { return chooser->ports(); },
                                                                 [this, chooser](const QString &device) {
                                                                     // A port the search finds is shown first and then
                                                                     // goes through choosePort, which puts the session's
                                                                     // device back in the chooser when an operation runs
                                                                     // or the port is fixed.
                                                                     chooser->showChosen(device);
                                                                     choosePort(device);
                                                                 }});
    // Every menu command but finding the panel runs through runService; findPanel checks
    // operationRunning itself, and the search was given m_activity.
    m_menu = new ServiceMenu(*this, {[this] { runService([this] { m_sheet->save(); }); },
                                     [this] { runService([this] { m_trace->save(); }); }, [this] { findPanel(); },
                                     [this] { runService([this] { openStation(); }); },
                                     [this] { runService([this] { AboutBox(this).exec(); }); }});
    // The menu is available exactly while the window is not busy.
    connect(&m_activity, &WindowActivity::busyChanged, m_menu, [this](bool busy) { m_menu->setAvailable(!busy); });
    connect(chooser, &PortChooser::findRequested, this, &MainWindow::findPanel);
}

void MainWindow::openStation()
{
    // One station at a time: its ports are taken.
    if (m_station)
        return m_station->activateWindow();
    // Only reached while no station window is open: m_station is a QPointer, which turns null once
    // the window, deleted on close, is gone.
    StationSetupDialog ask(m_dialogs, Preferences::rememberedStation(), this);
    if (ask.exec() != QDialog::Accepted)
        return;
    const Preferences::StationChoice choice = ask.choice();
    // The choice is remembered as soon as the dialog is accepted, before the station window is
    // made.
    Preferences::rememberStation(choice);
    m_station = new StationWindow({choice.file, choice.ports, choice.record, nullptr});
    m_station->setAttribute(Qt::WA_DeleteOnClose);
    m_station->show();
}

void MainWindow::findPanel()
{
    if (operationRunning())
        return;
    // -1 matches no switch, so every switch's failed mark is cleared.
    showFailedSwitch(-1);
    // It runs on after this returns, with the window busy until it ends.
    m_search->start();
}

void MainWindow::setTitleSuffix(const QString &suffix)
{
    m_titleSuffix = suffix;
    updateTitle(isWindowModified());
}

void MainWindow::updateTitle(bool modified)
{
    // Until a file is used or something is edited, exactly the program's own title.
    const QString file = windowFilePath();
    // With no file and no edit the title is just kTitle; edited with no file it is kTitle + "[*]";
    // with /data/a.kdr in use it is "a.kdr[*] - " + kTitle, where Qt shows the [*] as * only while
    // the window is modified; the suffix always goes last.
    QString title = kTitle;
    if (!file.isEmpty())
        title = QFileInfo(file).fileName() + QStringLiteral("[*] - ") + kTitle;
    else if (modified)
        title += QStringLiteral("[*]");
    setWindowTitle(title + m_titleSuffix);
}

void MainWindow::edited()
{
    // Returns at once when already marked, so further keystrokes leave the title alone.
    if (isWindowModified())
        return;
    // The mark needs its place in the title before it is set.
    updateTitle(true);
    setWindowModified(true);
}

void MainWindow::fileUsed(const QString &path)
{
    setWindowFilePath(path);
    // Opening or saving a file leaves the window unmodified; opened() may mark it again
    // afterwards.
    setWindowModified(false);
    updateTitle(false);
    Preferences::rememberFileFolder(QFileInfo(path).absolutePath());
}

void MainWindow::fixPort()
{
    m_portFixed = true;
    m_controls.portChooser->setEnabled(false);
    m_controls.portChooser->setFindOffered(false);
    m_menu->setPortsOffered(false);
}

void MainWindow::openFile(const QString &path)
{
    if (operationRunning())
        return;
    // Goes through opened() like the open command, but not through runService.
    opened(m_files->openFile(path));
}

void MainWindow::choosePort(const QString &device)
{
    // Like the command buttons, the chooser takes nothing while the panel is busy.
    if (operationRunning() || m_portFixed) {
        // Undoes the person's choice on screen by showing the device the session still uses.
        m_controls.portChooser->showChosen(m_session->device());
        return;
    }
    m_session->setDevice(device);
    Preferences::rememberPort(device);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the port chooser and its line edit: while an operation runs, presses, double
    // clicks, keys and wheel turns there are swallowed by returning true; every other event passes
    // on.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (operationRunning())
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    m_dialogs.swap(std::move(dialogs));
}

void MainWindow::runService(const std::function<void()> &command)
{
    // A false claim means another command holds the window; the request is dropped, not queued.
    const auto claim = m_activity.claim();
    if (!claim)
        return;
    // The claim stays in scope while the failed marks are cleared and the command runs.
    showFailedSwitch(-1);
    command();
}

bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // m_menu is null until buildServices runs; a system command the menu handles is answered with
    // 0 and not passed to Qt.
    if (m_menu && m_menu->handleSystemCommand(message)) {
        *result = 0;
        return true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}

// Defined here, where PanelSession, PanelSearch and the other held types are complete, as
// std::unique_ptr needs for their deletion.
MainWindow::~MainWindow() = default;

WorkingState &MainWindow::state()
{
    return m_session->state();
}

void MainWindow::buildControls()
{
    m_controls = buildWindowControls(*this);
    // Each switch's handlers capture its index i by value, so a list's selection is handled for
    // its own switch.
    for (int i = 0; i < kSwitchCount; ++i)
        m_controls.switches[i].connectHandlers([this, i] { moduleListSelected(state(), *this, i); },
                                               [this, i] { channelListSelected(state(), *this, i); },
                                               [this] { edited(); });
    // textEdited fires only for the person's edits, not for setText, so setPanelNameText does not
    // mark the window modified.
    connect(m_controls.panelName, &QLineEdit::textEdited, this, &MainWindow::edited);
    m_controls.portChooser->installEventFilter(this);
    m_controls.portChooser->lineEdit()->installEventFilter(this);
    connect(m_controls.portChooser, &PortChooser::portChosen, this, &MainWindow::choosePort);
    for (const auto &[command, button] : m_controls.commandButtons)
        connect(button, &QPushButton::clicked, this, [this, command = command] { runCommand(command); });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_menu->addToSystemMenu();
    // Focus goes to the READ CONFIGURATION button only on the first show; at() throws if no
    // ReadPanel button was made.
    if (!m_initialFocusGiven) {
        m_initialFocusGiven = true;
        m_controls.commandButtons.at(Command::ReadPanel)->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window's accessible name is its title as shown, with or without the mark.
    if (event->type() == QEvent::ModifiedChange) {
        // Assistive tools are told of the new name whenever the modified flag flips.
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Edits since the last save or open are not lost without a question, also while
    // an operation runs (it only waits longer meanwhile; nothing goes out unpaced).
    if (!unsavedEditsHandled(FileDialogs::LosingEdits::Closing)) {
        event->ignore();
        return;
    }
    // An operation waiting for the panel ends at once and closes the port itself.
    m_session->interrupt();
    m_search->stop();
    QWidget::closeEvent(event);
}

bool MainWindow::unsavedEditsHandled(FileDialogs::LosingEdits before)
{
    // An unmodified window loses nothing, so no question is asked.
    if (!isWindowModified())
        return true;
    switch (m_dialogs.askSaveChanges(before)) {
    case FileDialogs::CloseAnswer::Save:
        showFailedSwitch(-1);
        // Called directly rather than through runCommand: from READ_CONFIG_Click a claim of
        // runService is already held.
        WRITE_FILE_Click();
        return !isWindowModified(); // refused, cancelled or failed: nothing is lost
    case FileDialogs::CloseAnswer::Discard:
        return true;
    case FileDialogs::CloseAnswer::Cancel:
        return false;
    }
    // Reached only for an answer outside the three listed, which is treated like Cancel.
    return false;
}

bool MainWindow::operationRunning() const
{
    return m_activity.busy();
}

void MainWindow::runCommand(Command command)
{
    // Built once, on the first call; Command::None has no handler, so a button with it does
    // nothing.
    static const std::map<Command, void (MainWindow::*)()> handlers{
        {Command::ReadPanel, &MainWindow::READ_CONFIG_Click},
        {Command::WritePanel, &MainWindow::WRITE_CONFIG_Click},
        {Command::OpenFile, &MainWindow::READ_FILE_Click},
        {Command::SaveFile, &MainWindow::WRITE_FILE_Click},
    };
    // A click that arrives while a panel operation waits must not start a second
    // command inside the first.
    if (const auto handler = handlers.find(command); handler != handlers.end())
        runService([this, run = handler->second] { (this->*run)(); });
}

void MainWindow::READ_CONFIG_Click()
{
    // A read empties the name and the designations, which the panel does not keep.
    if (!unsavedEditsHandled(FileDialogs::LosingEdits::Reading))
        return;
    // Runs only after the unsaved edits were saved or given up.
    m_session->readPanel();
}

void MainWindow::WRITE_CONFIG_Click()
{
    m_session->writePanel();
}

void MainWindow::READ_FILE_Click()
{
    opened(m_files->open());
}

void MainWindow::opened(const FileCommands::Done &done)
{
    if (!done.succeeded())
        return;
    fileUsed(done.file);
    // A name cut to fit the box is a change a save would write.
    if (done.nameCut)
        edited();
}

void MainWindow::WRITE_FILE_Click()
{
    // On failure the window stays modified, which is what unsavedEditsHandled checks afterwards.
    if (const auto done = m_files->save(); done.succeeded())
        fileUsed(done.file);
}

int MainWindow::modulePosition(int switchIndex) const
{
    // Each of these accessors uses at(), so a switchIndex outside 0 … kSwitchCount-1 throws
    // std::out_of_range.
    return m_controls.switches.at(switchIndex).moduleList->selectedPosition();
}

int MainWindow::channelPosition(int switchIndex) const
{
    return m_controls.switches.at(switchIndex).channelList->selectedPosition();
}

void MainWindow::selectModulePosition(int switchIndex, int position)
{
    m_controls.switches.at(switchIndex).moduleList->setSelectedPosition(position);
}

void MainWindow::selectChannelPosition(int switchIndex, int position)
{
    m_controls.switches.at(switchIndex).channelList->setSelectedPosition(position);
}

QString MainWindow::designationText(int switchIndex) const
{
    return m_controls.switches.at(switchIndex).designation->text();
}

void MainWindow::setDesignationText(int switchIndex, const QString &text)
{
    m_controls.switches.at(switchIndex).designation->showText(text);
}

void MainWindow::setDesignationVisible(int switchIndex, bool visible)
{
    m_controls.switches.at(switchIndex).designation->setVisible(visible);
}

void MainWindow::setChannelListVisible(int switchIndex, bool visible)
{
    m_controls.switches.at(switchIndex).channelList->setVisible(visible);
}

QString MainWindow::panelNameText() const
{
    return m_controls.panelName->text();
}

void MainWindow::setPanelNameText(const QString &text)
{
    m_controls.panelName->setText(text);
}

void MainWindow::showFailedSwitch(int switchIndex)
{
    // Marks at most one switch; -1 or any index outside the range clears all marks.
    for (int i = 0; i < kSwitchCount; ++i)
        m_controls.switches[i].markFailed(i == switchIndex);
}

} // namespace kdr
