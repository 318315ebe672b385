#pragma once

#include "core/BoardSources.h"
#include "core/ComPortDevices.h"
#include "core/LoginSettings.h"
#include "core/SerialPortOpener.h"
#include "core/SetupFileLoader.h"
#include "core/SwitchBoxDefinitions.h"
#include "ui/SetupFileDialog.h"
#include "ui/SetupFileSession.h"

#include <QCoreApplication>

#include <memory>

namespace rigsheet {

// Where the editor finds its files, ports and file dialogs. The defaults are
// the installed program's; tests point them at temporary folders, pseudo-
// terminals and choosers that answer at once.
struct EditorEnvironment
{
    // Key.ini in the current working directory at the time the window is made.
    QString setupFilePath = SetupFileLoader::defaultPath();
    QString switchBoxPath = SwitchBoxDefinitions::defaultPath();
    QString loginSettingsPath = LoginSettings::defaultPath();
    // The editor's executable: its owner, besides root, may own the login file.
    QString programPath = QCoreApplication::applicationFilePath();
    std::shared_ptr<const SerialPortOpener> portOpener = systemSerialPortOpener();
    ComPortDevices portDevices = ComPortDevices::forThisPlatform();
    SetupFileSession::PathChooser chooseFileToOpen = &chooseSetupFileToOpen;
    SetupFileSession::PathChooser chooseFileToSave = &chooseSetupFileToSave;
    // Where the add-a-board dialog finds cb.cfg and the PCI devices.
    BoardSources boardSources = BoardSources::machine();
};

} // namespace rigsheet
