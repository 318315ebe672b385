#pragma once

#include "core/DetailsCheck.h"
#include "ui/EditorEnvironment.h"
#include "ui/InstrumentPictures.h"
#include "ui/SetupFileSession.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTimer;
class QToolBar;

namespace rigsheet {

class BoardSetupGrid;
class InstrumentPage;
class SetupRecordBinding;
class TddgPasswordDialog;
class UseOptionsGroup;

// The instrument set-up editor's main window: tool bar, the instrument and
// board pages, the "Use" group. It assembles the pages and wires the
// commands; the record <-> controls mapping is SetupRecordBinding's, the page
// steps are InstrumentPage's, the file commands SetupFileSession's.
//
// Creation fills the lists (types, configurations from swb.ini, the COM ports
// found by the probe), starts DetailsCheckTimer and runs the login. Full mode
// leaves everything available and empty; otherwise the set-up file is loaded
// and restricted mode applied, and a start without that file ends the program
// (programEnded()). Every handler runs through common::guard.
class TFormRigsheet : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int detailsCheckInterval = 1000;

    explicit TFormRigsheet(EditorEnvironment environment = {}, QWidget *parent = nullptr);
    ~TFormRigsheet() override;

    // True after a restricted start found no set-up file: the window is
    // hidden and the program must end without showing it.
    bool programEnded() const { return m_programEnded; }
    bool restricted() const { return m_restricted; }
    const SetupFileSession &session() const { return m_session; }
    SetupRecordBinding &binding() { return *m_binding; }
    QTimer *detailsCheckTimer() const { return m_detailsCheckTimer; }

    // Handlers, named after the control and the event.
    void bbExitClick();
    void bbLoadClick();
    void bbSaveClick();
    void tbtnLoadOtherClick();
    void tbtnSaveOtherClick();
    void bbAddBoardClick();
    void tbtnViewSWClick();
    // The Instrument 1, Instrument 2 and Computer Boards boxes, also when
    // their state is set from code.
    void cbClick(QCheckBox *sender);
    void DetailsCheckTimerTimer();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolBar();
    void createPages();
    void connectHandlers();
    void FormCreate();
    void fillConfigurationLists();
    void fillComPortLists();
    void FormClose();
    // Load's side of the window around the file session's read: nothing
    // changes when no file was read; otherwise the timer stops while the
    // controls are filled and starts again after.
    void loadWith(const std::function<std::optional<SetupLoadResult>(SetupRecord &)> &read);
    void startUpDecision();
    void applyRestrictedMode();
    void centreOnScreen();

    EditorEnvironment m_environment;
    SetupFileSession m_session;
    InstrumentPictures m_pictures;
    DetailsCheck m_details;
    bool m_programEnded = false;
    bool m_restricted = false;

    QToolBar *m_toolBar = nullptr;
    QAction *m_tbtnExit = nullptr;
    QAction *m_tbtnLoad = nullptr;
    QAction *m_tbtnSave = nullptr;
    QAction *m_tbtnAddBoard = nullptr;
    QAction *m_tbtnViewSW = nullptr;
    QAction *m_tbtnLoadOther = nullptr;
    QAction *m_tbtnSaveOther = nullptr;

    QTabWidget *m_pctInstrument = nullptr;
    std::array<InstrumentPage *, 2> m_pages{};
    QWidget *m_tshBoards = nullptr;
    BoardSetupGrid *m_sgBoardSetup = nullptr;
    QLineEdit *m_ebBoardCount = nullptr;
    UseOptionsGroup *m_gbAllowed = nullptr;
    QTimer *m_detailsCheckTimer = nullptr;
    TddgPasswordDialog *m_passwordDialog = nullptr;
    std::unique_ptr<SetupRecordBinding> m_binding;
};

} // namespace rigsheet
