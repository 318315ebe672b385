#include "ui/FocusBorder.h"

FocusBorder::FocusBorder(QCustomPlot *plot) : QCPItemRect(plot)
{
    setLayer(QStringLiteral("overlay"));
    setClipToAxisRect(false);
    setSelectable(false);
    topLeft->setType(QCPItemPosition::ptAbsolute);
    bottomRight->setType(QCPItemPosition::ptAbsolute);
    setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::FlatCap));
    setAntialiased(false);   // whole pixels, square corners
    setBrush(Qt::NoBrush);
    setVisible(false);
    fitTo(plot->size());
}

void FocusBorder::fitTo(const QSize &size)
{
    topLeft->setCoords(0, 0);
    bottomRight->setCoords(size.width() - 1, size.height() - 1);
}

QRect FocusBorder::clipRect() const
{
    // The layers clip one row above the plot's last row, where the bottom
    // line lies.
    return QCPItemRect::clipRect().adjusted(0, 0, 0, 1);
}
