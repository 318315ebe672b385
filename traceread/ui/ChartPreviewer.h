#pragma once

#include "core/PrintPageLayout.h"

#include <QDialog>

class PrintPageView;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class RawDataChart;

// "Raw Data Print Preview": the chart on white paper as it will print, with
// what the operator may change: the printer (the installed ones, the current
// one selected) and its set-up dialog, portrait or landscape, the four
// margins in percent of the page with a reset, the chart's size by dragging
// its edges on the page, the level of detail, and whether the chart keeps its
// screen proportions. Print prints with all of that and closes the preview;
// no button is the default, so Enter in a field never prints.
//
// The printer and the layout belong to the caller, so the choices outlive
// the preview: the margins stay with the chart, the printer and the
// orientation with the program's printer.
class ChartPreviewer : public QDialog
{
    Q_OBJECT

public:
    ChartPreviewer(RawDataChart &chart, QPrinter &printer, PrintPageLayout &layout, QWidget *parent = nullptr);
    ~ChartPreviewer() override;

    // Prints the chart on the chosen printer and closes the preview. When
    // the printer does not take the job (also when it refuses it after the
    // page was made) raises AppError naming the printer; the preview stays.
    void print();

    PrintPageView *pageView() const { return m_page; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectControls();
    void fillPrinters();
    void choosePrinter(const QString &name);
    void setUpPrinter();
    void chooseOrientation();
    void editMargin(PrintPageLayout::Side side, double percent);
    void resetMargins();
    void showSettings();
    void showPage();

    RawDataChart &m_chart;
    QPrinter &m_printer;
    PrintPageLayout &m_layout;

    QComboBox *m_printers = nullptr;
    QPushButton *m_setUp = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QDoubleSpinBox *m_marginLeft = nullptr;
    QDoubleSpinBox *m_marginTop = nullptr;
    QDoubleSpinBox *m_marginRight = nullptr;
    QDoubleSpinBox *m_marginBottom = nullptr;
    QPushButton *m_resetMargins = nullptr;
    QSlider *m_detail = nullptr;
    QCheckBox *m_proportional = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
    PrintPageView *m_page = nullptr;
};
