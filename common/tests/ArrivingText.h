#pragma once

#include "RealKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>

namespace common::test {

// The ways text reaches a field besides plain typing.
enum class Arrival {
    AltGr,         // as Windows sends AltGr: Ctrl+Alt with the character's text
    Paste,         // Ctrl+V with the text on the real clipboard
    Drop,          // dragged in from elsewhere
    InputMethod,   // committed by an input method
};

inline const Arrival kArrivals[] = {Arrival::AltGr, Arrival::Paste, Arrival::Drop, Arrival::InputMethod};

inline const char *nameOf(Arrival how)
{
    switch (how) {
    case Arrival::AltGr: return "AltGr";
    case Arrival::Paste: return "paste";
    case Arrival::Drop: return "drop";
    case Arrival::InputMethod: return "input method";
    }
    return "";
}

// Brings `text` into `widget` (a field, or a widget holding one) as `how`
// does. AltGr sends one key per character: E for "€", 2 for "²", the
// character's own key for a letter or digit.
inline void bring(QWidget *widget, Arrival how, const QString &text)
{
    switch (how) {
    case Arrival::AltGr:
        for (const QChar c : text) {
            int key = c.toUpper().unicode();
            if (c == QChar(0x20AC))
                key = Qt::Key_E;
            else if (c == QChar(0xB2))
                key = Qt::Key_2;
            press(widget, RealKey{Qt::Key(key), Qt::ControlModifier | Qt::AltModifier, QString(c)});
        }
        return;
    case Arrival::Paste:
        QApplication::clipboard()->setText(text);
        press(widget, ctrlV);
        return;
    case Arrival::Drop: {
        QWidget *target = qobject_cast<QLineEdit *>(widget) ? widget : widget->findChild<QLineEdit *>();
        if (!target)
            target = widget;
        QMimeData mime;
        mime.setText(text);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return;
    }
    case Arrival::InputMethod: {
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(text);
        QCoreApplication::sendEvent(widget, &commit);
        return;
    }
    }
}

} // namespace common::test
