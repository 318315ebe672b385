#pragma once

#include <QIcon>
#include <QString>

namespace common {

// The icon embedded as the resource `stem` (":/app/icons/open"): the drawing
// stem.svg, or where the build renders drawings ahead (no SVG support), every
// stem-<side>.png it made, one per size the icon is shown at.
QIcon embeddedIcon(const QString &stem);

} // namespace common
