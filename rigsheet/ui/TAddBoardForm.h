#pragma once

#include "core/BoardSources.h"
#include "core/SetupRecord.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;

namespace rigsheet {

// "Add a Board": the boards that can be appended to the board table, as four
// drop-down lists (type, number, base address, channels) that always move
// together by position. The lists are built each time the dialog is shown,
// from cb.cfg, the board scan and the fixed entries, and the first position is
// selected. Choosing an entry in one list selects the same position in the
// others; a list without an entry there shows no selection. OK (the default
// button) accepts, Cancel, Esc and the close box reject; the dialog itself
// checks nothing.
class TAddBoardForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAddBoardForm(BoardSources sources, QWidget *parent = nullptr);

    // The four selected texts, the empty text where a list shows no selection.
    BoardRow chosenBoard() const;

    // Runs the dialog modally once: the chosen board after OK, else nullopt.
    static std::optional<BoardRow> choose(const BoardSources &sources, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void TypeComboBoxChange();
    void BoardNumComboBoxChange();
    void BaseAddComboBoxChange();
    void NoChanComboBoxChange();
    // Selects `position` in every list; -1 where a list has no such entry.
    void selectPosition(int position);

    BoardSources m_sources;
    QComboBox *m_type;
    QComboBox *m_boardNumber;
    QComboBox *m_baseAddress;
    QComboBox *m_channels;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace rigsheet
