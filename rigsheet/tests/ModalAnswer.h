#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace rigsheet::test {

// Answers the next modal dialog of type D as soon as it shows: `answer` runs
// once on it and must end it. When none has come after five seconds, the
// modal window open then is closed, so a test never hangs on one.
template <typename D>
void answerModal(std::function<void(D *)> answer)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
    // Only while this answer still waits: a later test's dialog is not its own.
    QTimer::singleShot(5000, qApp, [waiting = QPointer<QTimer>(poll)] {
        if (!waiting)
            return;
        waiting->deleteLater();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

} // namespace rigsheet::test
