#pragma once

#include "ui/ExportDataDialog.h"

#include <functional>
#include <optional>

class QWidget;
class RawDataChart;

// The Export Data As command: asks what to write where, then writes it with a
// progress dialog that can cancel it. A failure tells the operator why and
// leaves no file; a cancelled export leaves none either.
class ExportDataCommand
{
public:
    // Asks for the file and the points; nothing when the operator cancels.
    using DialogRunner = std::function<std::optional<ExportDataRequest>(QWidget *parent)>;

    ExportDataCommand(RawDataChart &chart, QWidget *parent);

    void setDialogRunner(DialogRunner dialog) { m_dialog = std::move(dialog); }
    // Told true before the export reads the series and false after: nothing
    // may change the series in between (the progress dialog lets events in).
    void setBusyListener(std::function<void(bool)> listener) { m_busy = std::move(listener); }

    void run();

private:
    RawDataChart &m_chart;
    QWidget *m_parent;
    DialogRunner m_dialog;
    std::function<void(bool)> m_busy;
};
