// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SwitchCodes.h"

#include <QDateTime>
#include <QLocale>
#include <QPageSize>
#include <QString>

#include <QList>

#include <array>
#include <utility>

class QPagedPaintDevice;

namespace kdr {

// What a configuration sheet shows: the panel's configuration as a technician can
// read it without the tool, and sign.
struct SheetContent {
    QString panelName;
    QString fileName; // the configuration file's name, or empty when there is none
    QDateTime made;   // when the sheet was made (shown in local time)
    QString version;  // the tool's
    std::array<Code, kSwitchCount> codes{};
    std::array<QString, kSwitchCount> designations{};
};

namespace ConfigurationSheet {

// What a sheet shows of a configuration, made now by this version of the tool; the
// file's name without its folder, or none.
SheetContent contentOf(const QString &panelName, const QString &file, const std::array<Code, kSwitchCount> &codes,
                       const std::array<QString, kSwitchCount> &designations = {});

// The paper of the user's country: Letter in the United States and Canada, A4
// elsewhere.
QPageSize paperFor(const QLocale &locale);

// One page: the panel name, the file's name, the time and the tool's version; the
// panel's face with each switch's designation and assignment written at the switch,
// large enough to read on a printed label; a table of SW1 to SW10 (module, channel,
// code, designation); a line for the technician's signature and the date. All text is
// text, searchable and sharp at any size. `device` must be open for painting.
void paint(QPagedPaintDevice &device, const SheetContent &content);

// Files a sheet must never replace, each with what to call it: the configuration it
// shows, the file a reading is saved in.
using KeptFiles = QList<std::pair<QString, QString>>;

// Why a sheet cannot be made at `path`, found before anything is written: it is one
// of `kept` (by identity, after links and ".."), something there is no earlier sheet
// (a PDF), or a configuration file could not be saved there either. Empty otherwise.
QString problemMaking(const QString &path, const KeptFiles &kept);

// The sheet as a PDF file on the paper of the user's country, replacing an earlier one
// in one step; refused as problemMaking() says. Empty on success, else why not, in
// plain words.
QString save(const QString &path, const SheetContent &content, const KeptFiles &kept);

} // namespace ConfigurationSheet

} // namespace kdr
