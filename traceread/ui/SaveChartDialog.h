#pragma once

#include "core/ChartPicture.h"

#include <QDialog>

#include <optional>

class QSpinBox;

// "Save Chart As": the file (PNG, PDF or SVG, by the chosen filter or the
// name's ending) from the file dialog of common::FileToWriteChooser, which
// opens in the Pictures folder and then where the last picture went, then
// the picture's size in a small dialog of its own, which starts at the
// chart's size on screen.
class SaveChartDialog : public QDialog
{
    Q_OBJECT

public:
    SaveChartDialog(const QSize &size, QWidget *parent = nullptr);

    QSize pictureSize() const;

    // Asks for both; nothing when the operator cancels either.
    static std::optional<ChartPictureRequest> run(QWidget *parent, const QSize &chartSize);

private:
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
};
