/*
 * Turns a picture's enum value into an icon from the resources linked into the program. Both
 * public functions first make sure the resources are registered, then hand common::embeddedIcon a
 * path under :/traceread/icons. A switch supplies the last part of that path for the enum; the
 * application icon has a fixed one.
 */
#include "ui/TracereadIcons.h"

#include "common/EmbeddedIcon.h"

#include <QString>

// Outside any namespace: the resource initialiser is declared where it is used.
static void ensureResources()
{
    // The pictures live in a static library: make sure its resources are registered.
    static const bool registered = [] {
        // Nothing else refers to the resource object in the library, so the linker could drop it;
        // this call is the reference. As the initialiser of a local static it runs once, even with
        // several threads calling.
        Q_INIT_RESOURCE(traceread);
        return true;
    }();
    (void)registered;
}

namespace {

QString fileName(TracereadImage image)
{
    // No default label, so a compiler can warn when a new enumerator has no name here.
    switch (image) {
    case TracereadImage::Open: return QStringLiteral("open");
    case TracereadImage::View: return QStringLiteral("view");
    case TracereadImage::Clear: return QStringLiteral("clear");
    case TracereadImage::Refresh: return QStringLiteral("refresh");
    case TracereadImage::Print: return QStringLiteral("print");
    case TracereadImage::Undo: return QStringLiteral("undo");
    case TracereadImage::ScrollLeft: return QStringLiteral("scroll-left");
    case TracereadImage::ScrollDown: return QStringLiteral("scroll-down");
    case TracereadImage::ScrollUp: return QStringLiteral("scroll-up");
    case TracereadImage::ScrollRight: return QStringLiteral("scroll-right");
    case TracereadImage::ZoomIn: return QStringLiteral("zoom-in");
    case TracereadImage::ZoomOut: return QStringLiteral("zoom-out");
    case TracereadImage::Configure: return QStringLiteral("configure");
    case TracereadImage::SortAscending: return QStringLiteral("sort-ascending");
    case TracereadImage::SortDescending: return QStringLiteral("sort-descending");
    case TracereadImage::Exit: return QStringLiteral("exit");
    case TracereadImage::RawDataFile: return QStringLiteral("raw-data-file");
    case TracereadImage::Markers: return QStringLiteral("markers");
    case TracereadImage::RangeStatistics: return QStringLiteral("range-statistics");
    case TracereadImage::Overlay: return QStringLiteral("overlay");
    }
    // Reached only by a value outside the enumerators, such as a cast from 20.
    return QString();
}

} // namespace

QIcon tracereadIcon(TracereadImage image)
{
    ensureResources();
    // ZoomIn, for example, gives :/traceread/icons/zoom-in.
    return common::embeddedIcon(QStringLiteral(":/traceread/icons/%1").arg(fileName(image)));
}

QIcon tracereadApplicationIcon()
{
    ensureResources();
    return common::embeddedIcon(QStringLiteral(":/traceread/icons/traceread"));
}
