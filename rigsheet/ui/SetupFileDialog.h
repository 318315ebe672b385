#pragma once

#include <QFileDialog>

#include <memory>
#include <optional>

namespace rigsheet {

// The file dialogs of Load Other and Save Other: filter "Configuration
// Settings" (*.ini), default extension ini, the platform's own titles, no
// initial folder. The open dialog accepts a name that does not exist yet; the
// save dialog replaces an existing file without asking.
std::unique_ptr<QFileDialog> makeSetupFileDialog(QWidget *parent, QFileDialog::AcceptMode mode);

// Runs the dialog; nullopt when cancelled.
std::optional<QString> chooseSetupFileToOpen(QWidget *parent);
std::optional<QString> chooseSetupFileToSave(QWidget *parent);

} // namespace rigsheet
