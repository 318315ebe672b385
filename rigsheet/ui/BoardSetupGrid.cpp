/*
 * Shows the board rows as table texts and turns keys, clicks and committed input into changes to
 * them. The cell texts and the count edit are the only store: adding or deleting builds a
 * BoardTable from them, changes it and writes it back. At most one in-place edit is open, held as
 * the edit and its cell, which are set and cleared together. A key goes first to its role, then to
 * the caret or the current cell, and last to the character rules.
 */
#include "ui/BoardSetupGrid.h"

#include "common/ErrorHandler.h"
#include "common/OperatorMessages.h"
#include "common/TypedText.h"
#include "ui/BoardCellDelegate.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace rigsheet {

namespace {

using Mode = BoardGridRules::Mode;
using KeyRole = BoardGridRules::KeyRole;

// A cell without an item reads as empty text.
QString cellText(const QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *cell = grid.item(row, column);
    return cell ? cell->text() : QString();
}

bool movesBetweenRows(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool movesWithinRow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

} // namespace

BoardSetupGrid::BoardSetupGrid(QWidget *parent)
    : QTableWidget(0, boardColumnCount, parent)
{
    setObjectName(QStringLiteral("sgBoardSetup"));
    setToolTip(QStringLiteral("Press Delete to delete the highlighted Row"));
    setItemDelegate(new BoardCellDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    // Tab leaves the grid, as it does every other control.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The rows must exist before a current cell can be set in them.
    ensureRows(shownRowCount);
    // The flag is off already; the call is needed for the selection mode and behaviour that go
    // with it.
    setCellEditing(false);
    setCurrentCell(0, BoardTable::BoardNumber);

    // Exactly the heading and the four board rows.
    int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    for (int row = 0; row < shownRowCount; ++row)
        height += rowHeight(row);
    // With scroll bars off, a fixed height is what keeps all shown rows in view.
    setFixedHeight(height);
}

QStringList BoardSetupGrid::defaultHeadings()
{
    return {QStringLiteral("Board No"), QStringLiteral("Type"), QStringLiteral("Base Address"),
            QStringLiteral("No of Channels")};
}

void BoardSetupGrid::setHeadings(const QStringList &headings)
{
    setHorizontalHeaderLabels(headings);
}

QList<BoardRow> BoardSetupGrid::rows() const
{
    QList<BoardRow> result;
    for (int row = 0; row < rowCount(); ++row) {
        result.append({cellText(*this, row, 0), cellText(*this, row, 1), cellText(*this, row, 2),
                       cellText(*this, row, 3)});
    }
    return result;
}

void BoardSetupGrid::setRows(const QList<BoardRow> &rows)
{
    // An edit left open would hold digits of the old text and write them over the new row at the
    // next key.
    endEdit();
    ensureRows(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < boardColumnCount; ++column)
            item(row, column)->setText(BoardTable::cellOf(rows.at(row), column));
    }
}

void BoardSetupGrid::setCountEdit(QLineEdit *countEdit)
{
    m_countEdit = countEdit;
}

int BoardSetupGrid::boardCount() const
{
    // Text that is no number counts as 0, as does a missing edit.
    return m_countEdit ? m_countEdit->text().toInt() : 0;
}

void BoardSetupGrid::setCellEditing(bool on)
{
    endEdit();
    m_cellEditing = on;
    setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Setting the same cell again selects it under the new behaviour, so the highlight changes
    // between a whole row and a single cell at once.
    if (currentIndex().isValid())
        setCurrentIndex(currentIndex());
}

void BoardSetupGrid::AddBoardRow(const BoardChooser &choose)
{
    BoardTable boards = table();
    // Asked before the dialog runs, so the operator does not choose a board that could not be
    // added.
    if (const QString refusal = boards.addRefusal(); !refusal.isEmpty()) {
        common::showInformation(refusal, this);
        return;
    }
    const std::optional<BoardRow> board = choose();
    if (!board)
        return;
    switch (boards.append(*board)) {
    case BoardTable::AddOutcome::Added:
        showTable(boards);
        break;
    case BoardTable::AddOutcome::Duplicate:
        common::showInformation(BoardTable::duplicateMessage, this);
        break;
    // An empty type is dropped without a message.
    case BoardTable::AddOutcome::EmptyType:
        break;
    }
}

void BoardSetupGrid::DeleteBoardRow()
{
    const QModelIndex highlighted = currentIndex();
    BoardTable boards = table();
    // The table counts rows from 1 and the grid from 0, so grid row 2 is passed as 3.
    if (!highlighted.isValid() || !boards.DeleteBoardRow(highlighted.row() + 1))
        return;
    showTable(boards);
    setCurrentIndex(highlighted);
}

const MaskedDigitEdit *BoardSetupGrid::cellEdit(const QModelIndex &index) const
{
    // The caller gets a pointer into the grid's own edit; it is valid only until the edit ends.
    return m_edit && index.isValid() && index == m_editCell ? &*m_edit : nullptr;
}

BoardGridRules::Mode BoardSetupGrid::mode() const
{
    return m_cellEditing ? Mode::Restricted : Mode::Full;
}

BoardTable BoardSetupGrid::table() const
{
    return BoardTable(rows(), boardCount());
}

void BoardSetupGrid::showTable(const BoardTable &table)
{
    setRows(table.rows());
    if (m_countEdit)
        m_countEdit->setText(QString::number(table.count()));
}

void BoardSetupGrid::ensureRows(int count)
{
    // Rows are added and never removed. For six boards, grid rows 4 and 5 are created hidden.
    for (int row = rowCount(); row < count; ++row) {
        insertRow(row);
        for (int column = 0; column < boardColumnCount; ++column)
            setItem(row, column, new QTableWidgetItem);
        // Held, not shown: the grid shows the heading and four board rows.
        setRowHidden(row, row >= shownRowCount);
    }
}

void BoardSetupGrid::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Tab, Ctrl+PgDn and the like turn the pages around the grid.
    const int key = event->key();
    if (common::isCommandKey(*event)
        && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // An ignored key event goes on to the parent widget, where the page change can be handled.
        event->ignore();
        return;
    }
    common::guarded([&] { sgBoardSetupKeyDown(*event); });
}

void BoardSetupGrid::sgBoardSetupKeyDown(const QKeyEvent &event)
{
    // This copy may be changed to steer the movement, while the event keeps the key that was
    // really pressed.
    int key = event.key();
    switch (BoardGridRules::keyRole(key, mode())) {
    case KeyRole::DeleteRow:
        DeleteBoardRow();
        return;   // Delete types no character
    case KeyRole::Left:
        key = Qt::Key_Left;
        break;
    case KeyRole::AsTyped:
        break;
    }

    // An open edit gets the key first: Left then moves the caret. With no edit open the same key
    // goes to the grid, and Up or Down goes there in either case.
    if (key == Qt::Key_F2)
        startEdit();
    else if (!moveCaret(key) && (movesBetweenRows(key) || movesWithinRow(key)))
        navigate(key, event.modifiers());

    // Keys held with Ctrl or Alt are commands and type nothing into a cell.
    // Backspace, Enter and Esc type a character that is no digit, so they
    // beep; Tab and Delete type none. Other keys are judged by their
    // printable text only.
    if (common::isCommandKey(event))
        return;
    // Tests the pressed key and not the changed copy; Backspace, by now turned into Left, would
    // otherwise miss its beep.
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        common::beep();
        return;
    default:
        for (const QChar character : common::typedText(event))
            sgBoardSetupKeyPress(character);
    }
}

void BoardSetupGrid::inputMethodEvent(QInputMethodEvent *event)
{
    // What an input method commits is judged character by character, as typing is.
    const QString committed = event->commitString();
    common::guarded([&] {
        for (const QChar character : committed)
            sgBoardSetupKeyPress(character);
    });
    event->accept();
}

void BoardSetupGrid::sgBoardSetupKeyPress(QChar character)
{
    if (!BoardGridRules::acceptsCharacter(character)) {
        common::beep();
        return;
    }
    // In full mode a digit is accepted silently: no beep and no edit.
    if (mode() == Mode::Full)
        return;
    // Does nothing when an edit is already open, so later digits continue it. If the column has no
    // mask, no edit starts and the digit is dropped by typeDigit.
    startEdit();
    typeDigit(character);
}

void BoardSetupGrid::navigate(int key, Qt::KeyboardModifiers modifiers)
{
    // A new event carries the changed key. It goes straight to the base class, because the grid's
    // own handler would judge it a second time.
    QKeyEvent moved(QEvent::KeyPress, key, modifiers);
    QTableWidget::keyPressEvent(&moved);
}

QModelIndex BoardSetupGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableWidget::moveCursor(cursorAction, modifiers);
    // Right from Board No would land on Type, so the current cell stays on Board No.
    if (target.isValid() && !BoardGridRules::canBecomeCurrent(target.column()))
        return currentIndex();
    return target;
}

bool BoardSetupGrid::refusesClickAt(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    // A click below or beside the cells is not refused and gets the normal handling.
    if (!index.isValid() || BoardGridRules::canBecomeCurrent(index.column()))
        return false;
    // The base class does not see a refused click, so the focus has to be taken here.
    setFocus(Qt::MouseFocusReason);
    return true;
}

void BoardSetupGrid::mousePressEvent(QMouseEvent *event)
{
    if (!refusesClickAt(event->position().toPoint()))
        QTableWidget::mousePressEvent(event);
}

void BoardSetupGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with the button held can also change the current cell, so moves pass the same test
    // as presses.
    if (!refusesClickAt(event->position().toPoint()))
        QTableWidget::mouseMoveEvent(event);
}

void BoardSetupGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!refusesClickAt(event->position().toPoint()))
        QTableWidget::mouseDoubleClickEvent(event);
}

void BoardSetupGrid::focusOutEvent(QFocusEvent *event)
{
    // Switching windows or opening a menu keeps the edit; leaving the grid ends it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        endEdit();
    QTableWidget::focusOutEvent(event);
}

void BoardSetupGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // With no edit open the stored cell is invalid and endEdit returns at once.
    if (current != m_editCell)
        endEdit();
    QTableWidget::currentChanged(current, previous);
}

void BoardSetupGrid::startEdit()
{
    const QModelIndex index = currentIndex();
    // Starting again over an open edit would throw away its caret position.
    if (m_edit || mode() != Mode::Restricted || !index.isValid())
        return;
    const QString mask = BoardGridRules::editMask(index.column());
    // An empty mask means the column cannot be edited.
    if (mask.isEmpty())
        return;
    m_edit.emplace(mask, cellText(*this, index.row(), index.column()));
    m_editCell = index;
    viewport()->update(visualRect(index));
}

bool BoardSetupGrid::moveCaret(int key)
{
    // False tells the caller that the key was not used, so the grid may move with it.
    if (!m_edit || !movesWithinRow(key))
        return false;
    switch (key) {
    case Qt::Key_Left:
        m_edit->moveLeft();
        break;
    case Qt::Key_Right:
        m_edit->moveRight();
        break;
    case Qt::Key_Home:
        m_edit->moveTo(0);
        break;
    // Only End is left here, as movesWithinRow let just four keys through. The caret goes past the
    // last position.
    default:
        m_edit->moveTo(m_edit->length());
        break;
    }
    viewport()->update(visualRect(m_editCell));
    return true;
}

void BoardSetupGrid::typeDigit(QChar digit)
{
    if (!m_edit)
        return;
    // A digit the edit does not take leaves the cell's text as it was.
    if (!m_edit->type(digit)) {
        common::beep();
        return;
    }
    // The cell holds what the edit gives at every moment, so a Save made
    // from the tool bar while the edit is open writes it.
    item(m_editCell.row(), m_editCell.column())->setText(m_edit->result());
    viewport()->update(visualRect(m_editCell));
}

void BoardSetupGrid::endEdit()
{
    if (!m_edit)
        return;
    // The cell is copied before it is cleared, since the repaint at the end still needs it. No
    // text is written here: typeDigit has already put each result into the cell.
    const QModelIndex index = m_editCell;
    m_edit.reset();
    m_editCell = QPersistentModelIndex();
    viewport()->update(visualRect(index));
}

} // namespace rigsheet
