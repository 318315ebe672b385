/*
 * Presents the switch box definitions as a two-level tree, headings with their lines below, and
 * keeps changed lines in a separate overlay. Each index carries its place in the tree in its
 * internal id, so parent() needs no lookup. Reading a line goes through text(), which prefers an
 * entry of m_edits to the definitions; setData() writes only to m_edits.
 */
#include "ui/SectionListModel.h"

#include <QFont>

#include <limits>
#include <utility>

namespace rigsheet {

namespace {

// A line's index carries its heading's row plus one; a heading's carries 0.
constexpr quintptr headingId = 0;

int rowsFor(qsizetype count)
{
    // Qt counts rows in int, so a larger count is capped rather than wrapping to a wrong or
    // negative number.
    return int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

QString shown(QString text)
{
    if (text.size() <= SectionListModel::maxShownLength)
        return text;
    text.truncate(SectionListModel::maxShownLength);
    return text + QChar(0x2026);
}

} // namespace

void SectionListModel::setDefinitions(SwitchBoxDefinitions definitions)
{
    beginResetModel();
    m_definitions = std::move(definitions);
    // Edits are keyed by heading and row only, so old ones would show up on unrelated lines of the
    // new definitions.
    m_edits.clear();
    endResetModel();
}

QModelIndex SectionListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    // Lines under the heading in row 2 carry the id 3, and parent() takes 1 off to get back to row
    // 2. The added one keeps lines of the first heading apart from headingId.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : headingId);
}

QModelIndex SectionListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == headingId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, headingId);
}

int SectionListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowsFor(m_definitions.headingCount());
    // Lines have no children, and by Qt's convention only column 0 of a heading has any.
    if (isHeading(parent) && parent.column() == 0)
        return rowsFor(m_definitions.lineCount(parent.row()));
    return 0;
}

int SectionListModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QString SectionListModel::text(const QModelIndex &index) const
{
    // One character more than is shown tells whether the text goes on.
    constexpr qsizetype enough = maxShownLength + 1;
    // Headings must be dealt with first: their id of 0 would give heading -1 below.
    if (isHeading(index))
        return shown(m_definitions.heading(index.row(), enough));
    const int heading = int(index.internalId() - 1);
    const auto edited = m_edits.constFind({heading, index.row()});
    if (edited != m_edits.cend())
        return shown(edited.value());
    return shown(m_definitions.line(heading, index.row(), enough));
}

QVariant SectionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index);
    case Qt::FontRole:
        if (isHeading(index)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

bool SectionListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Refusing headings here matches flags(), which marks only lines as editable.
    if (!index.isValid() || isHeading(index) || role != Qt::EditRole)
        return false;
    // A second edit of the same line replaces the first.
    m_edits.insert({int(index.internalId() - 1), index.row()}, value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SectionListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isHeading(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace rigsheet
