/*
 * Copies set-up values from a record into the window's controls and back, and collects the list
 * entries against which a file's values are looked up. A Load uses all three ways in turn: save
 * gives the starting record, lists gives the entries, and load shows the result. The controls
 * belong to the window; only pointers to them are kept here.
 */
#include "ui/SetupRecordBinding.h"

#include "ui/BoardSetupGrid.h"
#include "ui/ComPortChoice.h"
#include "ui/InstrumentPage.h"
#include "ui/UseOptionsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace rigsheet {

namespace {

QStringList entries(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

} // namespace

SetupRecordBinding::SetupRecordBinding(const Controls &controls)
    : m_controls(controls)
{
}

void SetupRecordBinding::load(const SetupRecord &record, const SetupLoadResult &read)
{
    // The flag falls back to its former value on every way out, an exception included, so the
    // option boxes' handler cannot stay muted.
    const QScopedValueRollback<bool> loading(m_loading, true);
    UseOptionsGroup &use = *m_controls.use;
    for (const UseFlagInfo &info : useFlagTable())
        use.box(info.flag)->setChecked(record.uses(info.flag));
    use.lowBox()->setChecked(record.lowLevel);

    for (std::size_t i = 0; i < m_controls.pages.size(); ++i) {
        // A section the file did not give leaves its page untouched, not even running the change
        // steps.
        if (!read.instrumentRead[i])
            continue;
        InstrumentPage &page = *m_controls.pages[i];
        // The settings go in first because the two change steps work on the choices then shown.
        // The values as read are handed over last, after both steps have run.
        page.setSettings(record.instruments[i]);
        page.cbTypeChange();
        page.cbConfigChange();
        page.holdAsRead(read.asRead[i].type, read.asRead[i].configuration, record.instruments[i].channels);
    }
    if (read.boardsRead) {
        m_controls.boards->setRows(record.boardRows);
        m_controls.boardCount->setText(QString::number(record.boardCount));
    }
    if (read.oxygenMonitorRead)
        ComPortChoice::select(use.o2PortList(), record.oxygenMonitorPort);
}

SetupRecord SetupRecordBinding::save() const
{
    SetupRecord record;
    const UseOptionsGroup &use = *m_controls.use;
    for (const UseFlagInfo &info : useFlagTable())
        record.setUse(info.flag, use.box(info.flag)->isChecked());
    record.lowLevel = use.lowBox()->isChecked();
    for (std::size_t i = 0; i < m_controls.pages.size(); ++i)
        record.instruments[i] = m_controls.pages[i]->settings();
    record.boardRows = m_controls.boards->rows();
    // A text that is no whole number gives 0 here, not an error.
    record.boardCount = m_controls.boardCount->text().toInt();
    record.oxygenMonitorPort = ComPortChoice::chosen(use.o2PortList());
    return record;
}

SetupLists SetupRecordBinding::lists() const
{
    // The first page stands for both, as the window fills the two pages with the same lists.
    const InstrumentPage &page = *m_controls.pages[0];
    SetupLists lists;
    lists.types = entries(page.typeList());
    lists.comPorts = ComPortChoice::portsFound(page.portList());
    lists.configurations = entries(page.configurationList());
    lists.dsr = entries(page.dsrList());
    return lists;
}

} // namespace rigsheet
