/*
 * Lets the operator pick a board from four lists whose entries belong together by position. Each
 * showing collects the candidates afresh, fills the lists and selects the first position. From
 * then on a choice in any list goes through its change handler to selectPosition, which moves all
 * four. The chosen row is read from the lists' current texts after the dialog has been accepted.
 */
#include "ui/TAddBoardForm.h"

#include "common/ErrorHandler.h"
#include "common/OperatorMessages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace rigsheet {

namespace {

QComboBox *dropDownList(const char *name, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    // Only its own entries; wide enough for the longer board names.
    list->setEditable(false);
    list->setMinimumContentsLength(14);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

// Adding to an empty list makes Qt select its first entry, so the caller must set the position it
// wants after filling.
void fill(QComboBox *list, const QStringList &entries)
{
    list->clear();
    list->addItems(entries);
}

} // namespace

TAddBoardForm::TAddBoardForm(BoardSources sources, QWidget *parent)
    : QDialog(parent)
    , m_sources(std::move(sources))
    , m_type(dropDownList("TypeComboBox", this))
    , m_boardNumber(dropDownList("BoardNumComboBox", this))
    , m_baseAddress(dropDownList("BaseAddComboBox", this))
    , m_channels(dropDownList("NoChanComboBox", this))
    , m_ok(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("AddBoardForm"));
    setWindowTitle(QStringLiteral("Add a Board"));
    m_ok->setObjectName(QStringLiteral("OkBitBtn"));
    m_cancel->setObjectName(QStringLiteral("CancelBitBtn"));
    m_ok->setDefault(true);

    auto *lists = new QFormLayout;
    lists->addRow(QStringLiteral("Board Type :"), m_type);
    lists->addRow(QStringLiteral("Board Number :"), m_boardNumber);
    lists->addRow(QStringLiteral("Base Address"), m_baseAddress);
    lists->addRow(QStringLiteral("No of Channels"), m_channels);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // A fixed frame: the dialog keeps the size its contents ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each call places the second widget behind the first, so the pairs must run from the front of
    // the chain to its end.
    setTabOrder(m_type, m_boardNumber);
    setTabOrder(m_boardNumber, m_baseAddress);
    setTabOrder(m_baseAddress, m_channels);
    setTabOrder(m_channels, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated: only an operator's choice links the lists, never the program's.
    connect(m_type, &QComboBox::activated, this, common::guard([this] { TypeComboBoxChange(); }));
    connect(m_boardNumber, &QComboBox::activated, this, common::guard([this] { BoardNumComboBoxChange(); }));
    connect(m_baseAddress, &QComboBox::activated, this, common::guard([this] { BaseAddComboBoxChange(); }));
    connect(m_channels, &QComboBox::activated, this, common::guard([this] { NoChanComboBoxChange(); }));
}

// The row takes the board number first and the type second, while the form shows the type on top.
BoardRow TAddBoardForm::chosenBoard() const
{
    return {m_boardNumber->currentText(), m_type->currentText(), m_baseAddress->currentText(),
            m_channels->currentText()};
}

// The dialog lives until the return, so its lists still hold the selection when the row is read
// after exec.
std::optional<BoardRow> TAddBoardForm::choose(const BoardSources &sources, QWidget *parent)
{
    TAddBoardForm dialog(sources, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenBoard();
}

void TAddBoardForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. Filling the lists again then would throw away the operator's choice.
    if (event->spontaneous())
        return;
    // Errors are caught here so that none travels through Qt's event handling; the dialog still
    // opens, sized and centred.
    common::guarded([this] { FormShow(); });
    adjustSize();
    // The centre of the free screen area minus the dialog's own centre gives the top left corner:
    // 1920 by 1040 and a dialog of 400 by 300 give 959 - 199 = 760 and 519 - 149 = 370.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAddBoardForm::FormShow()
{
    // Cleared before collecting, so a failure cannot leave the candidates of an earlier showing on
    // offer.
    for (QComboBox *list : {m_type, m_boardNumber, m_baseAddress, m_channels})
        list->clear();
    // A walker error propagates from here: the lists then stay empty.
    const BoardCandidates candidates =
        m_sources.collect([this] { common::showPlain(QStringLiteral("Try failed"), this); });
    fill(m_type, candidates.types);
    fill(m_boardNumber, candidates.boardNumbers);
    fill(m_baseAddress, candidates.baseAddresses);
    fill(m_channels, candidates.channelCounts);
    // Setting the index from code does not raise activated, so the change step is called by hand.
    // With no types the index stays -1, and the other lists lose their selection too.
    m_type->setCurrentIndex(0);
    TypeComboBoxChange();
}

void TAddBoardForm::TypeComboBoxChange()
{
    selectPosition(m_type->currentIndex());
}

void TAddBoardForm::BoardNumComboBoxChange()
{
    selectPosition(m_boardNumber->currentIndex());
}

void TAddBoardForm::BaseAddComboBoxChange()
{
    selectPosition(m_baseAddress->currentIndex());
}

void TAddBoardForm::NoChanComboBoxChange()
{
    selectPosition(m_channels->currentIndex());
}

// Lists may differ in length. With position 2, a list of three entries selects its last one, while
// a list of two gets -1 and shows nothing. Position -1 passes the test as well and clears every
// list.
void TAddBoardForm::selectPosition(int position)
{
    for (QComboBox *list : {m_type, m_boardNumber, m_baseAddress, m_channels})
        list->setCurrentIndex(position < list->count() ? position : -1);
}

} // namespace rigsheet
