/*
 * Shows section headings as a tree and turns clicks and Space into opening a heading or editing a
 * line. Both inputs reach headings through toggleHeading(); an edited line passes through the
 * delegate into the model.
 */
#include "ui/SectionListBox.h"

#include "common/ErrorHandler.h"
#include "ui/SectionLineDelegate.h"
#include "ui/SectionListModel.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <utility>

namespace rigsheet {

SectionListBox::SectionListBox(QWidget *parent)
    : QTreeView(parent)
    , m_model(new SectionListModel(this))
{
    setModel(m_model);
    header()->hide();
    setUniformRowHeights(true);
    // The clicked handler below already toggles headings; the tree's own double-click toggle would
    // add another on top.
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setItemDelegate(new SectionLineDelegate(this));
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        common::guarded([&] {
            if (SectionListModel::isHeading(index))
                toggleHeading(index);
        });
    });
}

void SectionListBox::setDefinitions(SwitchBoxDefinitions definitions)
{
    m_model->setDefinitions(std::move(definitions));
}

void SectionListBox::keyPressEvent(QKeyEvent *event)
{
    common::guarded([&] {
        const QModelIndex current = currentIndex();
        // While an editor is open, Space is left to the normal handling. Space with a modifier
        // also goes to the base class.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && current.isValid()
            && state() != QAbstractItemView::EditingState) {
            if (SectionListModel::isHeading(current))
                toggleHeading(current);
            else
                edit(current);
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    });
}

void SectionListBox::toggleHeading(const QModelIndex &heading)
{
    // The expanded state lives in the view alone; the model knows nothing of it.
    setExpanded(heading, !isExpanded(heading));
}

} // namespace rigsheet
