/*
 * Filters the window's drag and drop events and turns a drop into a load or a message. Enter, move
 * and drop pass the same copy check; a drop then has its URLs judged at once and is acted on
 * later, from the event loop.
 */
#include "ui/RawDataDropTarget.h"

#include "common/ErrorHandler.h"
#include "common/OperatorMessages.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

RawDataDropTarget::RawDataDropTarget(QWidget *window, Loader load)
    : QObject(window), m_window(window), m_load(std::move(load))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool RawDataDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_window || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return false;
    // Drag enter and drag move events derive from QDropEvent, so one cast serves the three types
    // let through.
    auto *drag = static_cast<QDropEvent *>(event);
    // Taken whatever it is, so that a drop of something else can be
    // explained; but never moved away from where it came from.
    if (!(drag->possibleActions() & Qt::CopyAction)) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop) {
        const RawDataDrop drop = RawDataDrop::of(drag->mimeData()->urls());
        // The drop's data does not outlive the event, so the result is captured by value.
        QMetaObject::invokeMethod(
            this,
            [this, drop] {
                common::guarded([this, &drop] {
                    if (!drop.refusal.isEmpty())
                        common::showInformation(drop.refusal, m_window);
                    else
                        m_load(drop.paths);
                });
            },
            Qt::QueuedConnection);
    }
    return true;
}
