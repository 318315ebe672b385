#pragma once

#include "core/ChartPicture.h"
#include "core/PrintPageLayout.h"
#include "ui/RawDataLoadCommands.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChartDataCursor;
class ChartMeasuring;
class ExportDataCommand;
class QAction;
class QPrinter;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class RawDataChart;
class RawDataFileList;
class RawDataFollower;
class RawDataStatusBar;

// The raw data viewer's main window: tool bar, menu, file list, chart, status
// bar. Every handler runs through common::guard. The window assembles and
// wires: the load, drop and list commands live in RawDataLoadCommands, the
// data cursor, follow and export in classes of their own.
class TfrmRawTracereader : public QMainWindow
{
    Q_OBJECT

public:
    using OpenDialogRunner = RawDataLoadCommands::OpenDialogRunner;
    // The names of the installed printers.
    using PrinterList = std::function<QStringList()>;
    // Shows the print preview modally until the operator closes it.
    using PreviewRunner = std::function<void()>;
    // Asks where and how large to save a picture of the chart; nothing when
    // the operator cancels.
    using PictureDialogRunner = std::function<std::optional<ChartPictureRequest>(QWidget *parent, const QSize &chartSize)>;

    // Lists the raw data files of rawDataFolder (default: beside the executable).
    explicit TfrmRawTracereader(const QString &rawDataFolder = defaultRawDataFolder(), QWidget *parent = nullptr);
    ~TfrmRawTracereader() override;

    // The load of Open, View and drops (RawDataLoadCommands::LoadRawDataFiles).
    void LoadRawDataFiles(const QStringList &paths, LoadObserver *observer = nullptr)
    {
        m_loadCommands->LoadRawDataFiles(paths, observer);
    }

    // Files named on the command line or by a later start: loaded as a drop
    // is, the list unchanged. Nothing happens for no files.
    void loadGivenFiles(const QStringList &paths)
    {
        if (!paths.isEmpty())
            m_loadCommands->loadGiven(paths);
    }

    // Scrolls the vertical axes by vertical and the time axes by horizontal
    // (axis units), honouring the check-limits flag, then focuses the chart.
    void ScrollChart(double horizontal, double vertical);

    // The RawData folder beside the executable (no trailing separator).
    static QString defaultRawDataFolder();
    QString rawDataFolder() const { return m_rawDataFolder; }

    // Replaces the Open dialog (the default shows RawDataOpenDialog).
    void setOpenDialogRunner(OpenDialogRunner runner);
    // Replace the system's printer list and the preview (ChartPreviewer).
    void setPrinterList(PrinterList printers);
    void setPreviewRunner(PreviewRunner preview);
    // Replaces the Save Chart As dialogs (the default shows SaveChartDialog).
    void setPictureDialogRunner(PictureDialogRunner dialog);

    // True when at least one printer is installed; otherwise tells the
    // operator ("Printer") and gives false.
    bool CheckPrinter();
    // Sets the chart's fifteen foreground colours, in their order.
    void SetChartForeColour(const QColor &colour);
    // The program's printer (printer and orientation last chosen) and where
    // the chart goes on the page: both kept for the program's run.
    QPrinter &printer();
    PrintPageLayout &printLayout() { return m_printLayout; }

    bool checkLimits() const { return m_checkLimits; }
    void setCheckLimits(bool on) { m_checkLimits = on; }

    RawDataChart *chart() const { return m_chart; }
    RawDataStatusBar *statusBarPro() const { return m_statusBar; }
    RawDataFileList *rawDataList() const { return m_lvRawData; }
    ChartDataCursor *dataCursor() const { return m_dataCursor; }
    RawDataFollower *follower() const { return m_follower; }
    ChartMeasuring *measuring() const { return m_measuring; }
    ExportDataCommand &exportData() { return *m_exportData; }

    // Handlers, named after the control and the event; buttons and their
    // menu items share one.
    void btnOpenRawDataClick();
    void btnRefreshListClick();
    void btnPrintRawDataClick();
    void SaveChartAs1Click();
    void btnViewChartClick();
    void lvRawDataColumnClick(int column);
    void btnClearClick();
    void btnUndoClick();
    void btnLeftClick(int tag);
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnConfigureGraphClick();
    void btnExitClick();
    void btnRawDataChartEnter();
    void RawDataChartClick();
    void LoseFocusEnter();
    void lvRawDataEnter();

    // A later start asked this instance to come back: restore it if
    // minimised, bring it to the front.
    void comeBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void createActions();
    void createToolBar();
    void createMenus();
    void createCentralArea();
    void addMeasuring();
    void connectHandlers();
    void centreOnScreen();
    void zoomBy(double percent);

    void showPreview();
    // Runs work under the hourglass with the chart in its print colours.
    void inPrintColours(const std::function<void()> &work);

    QString m_rawDataFolder;
    PrinterList m_printers;
    PreviewRunner m_preview;
    PictureDialogRunner m_pictureDialog;
    std::unique_ptr<QPrinter> m_printer;
    PrintPageLayout m_printLayout;
    bool m_checkLimits = false;

    QToolBar *m_toolBar = nullptr;
    QToolButton *m_btnOpenRawData = nullptr;
    QToolButton *m_btnRefreshList = nullptr;
    QToolButton *m_btnPrintRawData = nullptr;
    QToolButton *m_btnViewChart = nullptr;
    QToolButton *m_btnClear = nullptr;
    QToolButton *m_btnUndo = nullptr;
    QToolButton *m_btnLeft = nullptr;
    QToolButton *m_btnUp = nullptr;
    QToolButton *m_btnDown = nullptr;
    QToolButton *m_btnRight = nullptr;
    QToolButton *m_btnZoomIn = nullptr;
    QToolButton *m_btnZoomOut = nullptr;
    QToolButton *m_btnConfigureGraph = nullptr;
    QToolButton *m_btnExit = nullptr;

    QAction *m_open1 = nullptr;
    QAction *m_refresh1 = nullptr;
    QAction *m_print1 = nullptr;
    QAction *m_saveChartAs1 = nullptr;
    QAction *m_exit1 = nullptr;
    QAction *m_undo1 = nullptr;
    QAction *m_view1 = nullptr;
    QAction *m_clear1 = nullptr;
    QAction *m_left1 = nullptr;
    QAction *m_right1 = nullptr;
    QAction *m_up1 = nullptr;
    QAction *m_down1 = nullptr;
    QAction *m_zoomIn1 = nullptr;
    QAction *m_zoomOut1 = nullptr;
    QAction *m_configure1 = nullptr;
    QAction *m_exportDataAs1 = nullptr;
    QAction *m_dataCursor1 = nullptr;
    QAction *m_follow1 = nullptr;

    QSplitter *m_splitter = nullptr;
    RawDataFileList *m_lvRawData = nullptr;
    RawDataChart *m_chart = nullptr;
    QPushButton *m_btnRawDataChart = nullptr;
    QPushButton *m_loseFocus = nullptr;
    RawDataStatusBar *m_statusBar = nullptr;
    ChartDataCursor *m_dataCursor = nullptr;
    RawDataFollower *m_follower = nullptr;
    ChartMeasuring *m_measuring = nullptr;
    std::unique_ptr<ExportDataCommand> m_exportData;
    std::unique_ptr<RawDataLoadCommands> m_loadCommands;
};
