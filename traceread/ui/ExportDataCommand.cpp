/*
 * Runs one export from question to result: it refuses an empty chart, asks for the request through
 * a replaceable dialog function, then writes the series while a progress dialog can stop it. The
 * busy listener brackets the writing, since events are handled during it. Only a failure is
 * reported at the end; success and cancelling stay silent.
 */
#include "ui/ExportDataCommand.h"

#include "ui/RawDataChart.h"

#include "common/OperatorMessages.h"
#include "common/core/ScopeExit.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>

ExportDataCommand::ExportDataCommand(RawDataChart &chart, QWidget *parent)
    : m_chart(chart), m_parent(parent), m_dialog(&ExportDataDialog::run)
{
}

void ExportDataCommand::run()
{
    if (m_chart.series().empty()) {
        common::showInformation(QStringLiteral("There are no points to export."), m_parent);
        return;
    }
    const std::optional<ExportDataRequest> request = m_dialog(m_parent);
    if (!request)
        return;
    // Left empty, it stands for all points.
    std::optional<ExportTimeRange> range;
    if (request->visibleRangeOnly)
        range = ExportTimeRange{m_chart.bottomMinimum(), m_chart.bottomMaximum()};

    // Progress counts in thousandths: 500 of 2000 written gives 500 * 1000 / 2000 = 250. A total
    // of zero goes straight to the end, which also avoids dividing by zero.
    constexpr int kSteps = 1000;
    QProgressDialog progress(QStringLiteral("Exporting data to %1").arg(QDir::toNativeSeparators(request->path)),
                             QStringLiteral("Cancel"), 0, kSteps, m_parent);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(QStringLiteral("Export Data"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Without these two the dialog would reset and hide itself on reaching its maximum, before
    // exportData() has returned.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    if (m_busy)
        m_busy(true);
    common::ScopeExit idle([this] {
        if (m_busy)
            m_busy(false);
    });
    const ExportResult result = exportData(
        m_chart.series(), request->path, request->format, range, [&progress](std::size_t written, std::size_t total) {
            // A modal progress dialog lets the events in as it moves on.
            progress.setValue(total == 0 ? kSteps : int(written * kSteps / total));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.close();
    // Ends the busy state before a message box can open, so it does not last until the operator
    // closes the box.
    idle.restoreNow();
    if (result.status == ExportResult::Status::Failed)
        common::showInformation(QStringLiteral("Unable to export the data to %1: %2")
                                    .arg(QDir::toNativeSeparators(request->path), result.error),
                                m_parent);
}
