#pragma once

#include "core/GraphSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class RawDataChart;
class SpinEdit;
namespace common {
class PosFloatEdit;
}

// "Graph Settings": the chart title's first line, the signal axis scale
// (automatic or between a fixed minimum and maximum), the zoom animation steps
// and the check-limits flag, in one modal dialog. Created for one use.
//
// Enabling rules, run whenever a box changes state (by a click or from the
// program): "Automatic" on greys both "Auto" boxes and turns them on; off
// makes them available and turns them off. Each "Auto" box greys its own
// limit edit while on.
class TfrmRawDataGraphSettings : public QDialog, public GraphSettingsFields
{
    Q_OBJECT

public:
    explicit TfrmRawDataGraphSettings(QWidget *parent = nullptr);

    // GraphSettingsFields, on the controls.
    QString title() const override;
    void setTitle(const QString &title) override;
    bool automatic() const override;
    void setAutomatic(bool on) override;
    bool automaticMinimum() const override;
    void setAutomaticMinimum(bool on) override;
    bool automaticMaximum() const override;
    void setAutomaticMaximum(bool on) override;
    double minimum() const override;
    void setMinimum(double value) override;
    double maximum() const override;
    void setMaximum(double value) override;
    int zoomSteps() const override;
    void setZoomSteps(int steps) override;
    bool checkLimits() const override;
    void setCheckLimits(bool on) override;

    void cbxAutomaticYasClick();
    void cbxMinimumAutoYasClick();
    void cbxMaximumAutoYasClick();

private:
    void createControls();

    QLineEdit *m_title = nullptr;
    QCheckBox *m_automatic = nullptr;
    QCheckBox *m_automaticMinimum = nullptr;
    QCheckBox *m_automaticMaximum = nullptr;
    common::PosFloatEdit *m_minimum = nullptr;
    common::PosFloatEdit *m_maximum = nullptr;
    SpinEdit *m_zoomSteps = nullptr;
    QCheckBox *m_checkLimits = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The Configure command: fills a new dialog from the chart and the
// check-limits flag, shows it modally and, on OK, writes it back in order (see
// GraphSettings::write). A failing step ends the write-back with its error;
// the dialog is destroyed in every case and the chart redrawn after any
// write-back.
void EditGraphSettings(RawDataChart &chart, bool &checkLimits);
