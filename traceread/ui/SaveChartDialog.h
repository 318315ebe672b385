#pragma once

#include "core/ChartPicture.h"

#include <QDialog>

#include <optional>

class QSpinBox;

// "Save Chart As": the file (PNG, PDF or SVG, by the chosen filter or the
// name's ending) from a file dialog, then the picture's size in a small
// dialog of its own, which starts at the chart's size on screen.
class SaveChartDialog : public QDialog
{
    Q_OBJECT

public:
    SaveChartDialog(const QSize &size, QWidget *parent = nullptr);

    QSize pictureSize() const;

    // Asks for both; nothing when the operator cancels either. The folder of
    // the last picture is offered again during the program's run.
    static std::optional<ChartPictureRequest> run(QWidget *parent, const QSize &chartSize);

private:
    // The file and its format, the suffix added; nothing when cancelled.
    static std::optional<ChartPictureRequest> chooseFile(QWidget *parent, QString proposed);

    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
};
