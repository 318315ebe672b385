#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace common {
class PosFloatEdit;
}

// The calculator window: three inputs (dry gas flow, liquid standard flow and
// its mercury concentration) and three read-only outputs recalculated on every
// change of an input. Fixed size, no maximise; nothing is stored.
class TfrmHgCl2Main : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmHgCl2Main(QWidget *parent = nullptr);

private:
    // The one change handler of the three inputs.
    void edtDryGasFlowChange();
    void Button1Click();

    common::PosFloatEdit *addField(QGridLayout *grid, int row, const QString &name, const QString &caption,
                                   const QString &unit, int decimalPlaces, long double initialValue);
    static void makeOutput(common::PosFloatEdit *edit, const QColor &background);

    common::PosFloatEdit *edtDryGasFlow = nullptr;
    common::PosFloatEdit *edtLiqStdFlow = nullptr;
    common::PosFloatEdit *edtLiqStdHgConc = nullptr;
    common::PosFloatEdit *edtHumidGasFlow = nullptr;
    common::PosFloatEdit *edtHgConc = nullptr;
    common::PosFloatEdit *edtDryHgConc = nullptr;
    QPushButton *Button1 = nullptr;
};
