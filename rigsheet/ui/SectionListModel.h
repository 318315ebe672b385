#pragma once

#include "core/SwitchBoxDefinitions.h"

#include <QAbstractItemModel>
#include <QHash>

namespace rigsheet {

// The switch-box definitions as a tree: headings at the top, their lines
// below. Texts are made when a row is shown, so a large file costs little
// more than the file itself. Lines are editable; an edit changes what is
// shown and nothing else.
class SectionListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Texts longer than this are shown cut, with "…" after them: nobody reads
    // further in one row, and drawing a text of megabytes would freeze the list.
    static constexpr qsizetype maxShownLength = 2048;

    using QAbstractItemModel::QAbstractItemModel;

    void setDefinitions(SwitchBoxDefinitions definitions);

    static bool isHeading(const QModelIndex &index) { return index.isValid() && index.internalId() == 0; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The text of a heading or line, cut to maxShownLength.
    QString text(const QModelIndex &index) const;

    SwitchBoxDefinitions m_definitions;
    // Edited lines by heading and line.
    QHash<QPair<int, int>, QString> m_edits;
};

} // namespace rigsheet
