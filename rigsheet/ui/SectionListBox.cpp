#include "ui/SectionListBox.h"

#include "common/ErrorHandler.h"
#include "ui/SectionLineDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace rigsheet {

SectionListBox::SectionListBox(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setItemDelegate(new SectionLineDelegate(this));
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        common::guarded([&] {
            if (item && !item->parent())
                toggleHeading(item);
        });
    });
}

void SectionListBox::setSections(const QList<SwitchBoxSection> &sections)
{
    clear();
    QList<QTreeWidgetItem *> headings;
    for (const SwitchBoxSection &section : sections) {
        auto *heading = new QTreeWidgetItem(QStringList{section.name});
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        heading->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        for (const QString &line : section.lines) {
            auto *item = new QTreeWidgetItem(heading, QStringList{line});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        }
        headings.append(heading);
    }
    addTopLevelItems(headings);
    collapseAll();
}

void SectionListBox::keyPressEvent(QKeyEvent *event)
{
    common::guarded([&] {
        QTreeWidgetItem *item = currentItem();
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && item
            && state() != QAbstractItemView::EditingState) {
            if (item->parent())
                editItem(item, 0);
            else
                toggleHeading(item);
            event->accept();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    });
}

void SectionListBox::toggleHeading(QTreeWidgetItem *item)
{
    item->setExpanded(!item->isExpanded());
}

} // namespace rigsheet
