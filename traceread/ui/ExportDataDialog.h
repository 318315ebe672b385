#pragma once

#include "core/DataExport.h"

#include <QDialog>
#include <QString>

#include <optional>

class QRadioButton;

struct ExportDataRequest
{
    QString path;
    ExportFormat format = ExportFormat::Csv;
    bool visibleRangeOnly = true;
};

// "Export Data As": the file (CSV or a raw data recording, by the name's
// ending or else the chosen filter) from the file dialog of
// common::FileToWriteChooser, which asks before replacing a file and opens
// in the Documents folder and then where the last export went; then which
// points, in a small dialog of its own.
class ExportDataDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ExportDataDialog(QWidget *parent = nullptr);

    bool visibleRangeOnly() const;

    // Asks for both; nothing when the operator cancels either.
    static std::optional<ExportDataRequest> run(QWidget *parent);

private:
    QRadioButton *m_visible = nullptr;
    QRadioButton *m_all = nullptr;
};
