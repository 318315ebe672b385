#include "ui/RigsheetResources.h"

#include "common/EmbeddedIcon.h"

#include <QGuiApplication>
#include <QPainter>

#ifndef WITHOUT_QT_SVG
#include <QSvgRenderer>
#endif

// Outside any namespace: the resource initialiser is declared where it is used.
static void ensureRigsheetResources()
{
    // The pictures live in a static library: make sure its resources are registered.
    static const bool registered = [] {
        Q_INIT_RESOURCE(rigsheet);
        return true;
    }();
    (void)registered;
}

namespace rigsheet {

QIcon rigsheetToolIcon(const QString &name)
{
    ensureRigsheetResources();
    return common::embeddedIcon(QStringLiteral(":/rigsheet/icons/%1").arg(name));
}

QIcon rigsheetApplicationIcon()
{
    return rigsheetToolIcon(QStringLiteral("rigsheet"));
}

QPixmap rigsheetInstrumentDrawing(const QString &name, QSize size)
{
    ensureRigsheetResources();
#ifdef WITHOUT_QT_SVG
    // Rendered by the build at the size the pages show.
    const QPixmap drawn(QStringLiteral(":/rigsheet/pictures/%1.png").arg(name));
    if (drawn.isNull() || drawn.size() == size)
        return drawn;
    return drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
#else
    QSvgRenderer renderer(QStringLiteral(":/rigsheet/pictures/%1.svg").arg(name));
    if (!renderer.isValid())
        return {};
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
#endif
}

} // namespace rigsheet
