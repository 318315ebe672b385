#include "ui/ComPortChoice.h"

#include <QComboBox>

namespace rigsheet {

namespace ComPortChoice {

namespace {

// Entries of ports this PC lacks hold the port as their data.
constexpr int kStoredPortRole = Qt::UserRole;

bool isStoredPort(const QComboBox *list, int index)
{
    return list->itemData(index, kStoredPortRole).isValid();
}

} // namespace

void select(QComboBox *list, const QString &port)
{
    for (int i = list->count() - 1; i >= 0; --i) {
        if (isStoredPort(list, i))
            list->removeItem(i);
    }
    if (port.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    int index = list->findText(port, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        // In number order among the ports found; a text that is no number last.
        bool isNumber = false;
        const int number = port.toInt(&isNumber);
        index = 0;
        while (index < list->count() && (!isNumber || list->itemText(index).toInt() < number))
            ++index;
        list->insertItem(index, QStringLiteral("%1 (not present)").arg(port), port);
    }
    list->setCurrentIndex(index);
}

QString chosen(const QComboBox *list)
{
    const int index = list->currentIndex();
    if (index >= 0 && isStoredPort(list, index))
        return list->itemData(index, kStoredPortRole).toString();
    return list->currentText();
}

QStringList portsFound(const QComboBox *list)
{
    QStringList ports;
    for (int i = 0; i < list->count(); ++i) {
        if (!isStoredPort(list, i))
            ports.append(list->itemText(i));
    }
    return ports;
}

} // namespace ComPortChoice

} // namespace rigsheet
