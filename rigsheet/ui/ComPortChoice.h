#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace rigsheet {

// The COM port lists (cbPort1, cbPort2, cbO2Port) hold the ports found on
// this PC and, while a file names a port this PC lacks, that port too, shown
// as "2 (not present)": the operator sees what the file holds, and it is
// given back, and saved, as the port unless another one is chosen.
namespace ComPortChoice {

// Selects the entry of `port`; empty selects nothing. A port the list lacks
// gets an entry of its own, in number order, replacing the one of an
// earlier file.
void select(QComboBox *list, const QString &port);

// The port chosen, without the marking; empty for none.
QString chosen(const QComboBox *list);

// The ports found on this PC: the entries, without those of ports it lacks.
QStringList portsFound(const QComboBox *list);

} // namespace ComPortChoice

} // namespace rigsheet
