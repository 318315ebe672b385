/*
 * Builds the file dialog for opening or saving a set-up file and turns its outcome into one path
 * or nothing. Both public choosers run through choose, so they differ only in the accept mode they
 * pass.
 */
#include "ui/SetupFileDialog.h"

namespace rigsheet {

namespace {

std::optional<QString> choose(QWidget *parent, QFileDialog::AcceptMode mode)
{
    const std::unique_ptr<QFileDialog> dialog = makeSetupFileDialog(parent, mode);
    // OK with an empty selection counts as a cancel, so constFirst below has an entry to return.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

} // namespace

// The dialog also has a Qt parent, so the returned pointer must be dropped before that parent is
// destroyed, or both would delete it.
std::unique_ptr<QFileDialog> makeSetupFileDialog(QWidget *parent, QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("dlgLoadOther")
                                                          : QStringLiteral("dlgSaveOther"));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("Configuration Settings (*.ini)"));
    // A name typed without an extension gets this one: rig becomes rig.ini.
    dialog->setDefaultSuffix(QStringLiteral("ini"));
    if (mode == QFileDialog::AcceptSave)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

std::optional<QString> chooseSetupFileToOpen(QWidget *parent)
{
    return choose(parent, QFileDialog::AcceptOpen);
}

std::optional<QString> chooseSetupFileToSave(QWidget *parent)
{
    return choose(parent, QFileDialog::AcceptSave);
}

} // namespace rigsheet
