#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace rigsheet {

// Pictures the program carries in its resources, all drawn as SVG.

// A tool bar picture: "exit", "load", "save", "add-board", "view-sw",
// "load-other", "save-other".
QIcon rigsheetToolIcon(const QString &name);

// The program's own icon (window and task bar).
QIcon rigsheetApplicationIcon();

// The instrument drawing of that resource name ("MODELPIC01" ...) rendered at
// `size` for the screen's pixel ratio; a null pixmap for an unknown name.
QPixmap rigsheetInstrumentDrawing(const QString &name, QSize size);

} // namespace rigsheet
