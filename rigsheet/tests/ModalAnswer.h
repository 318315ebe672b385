#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace rigsheet::test {

// Answers the next modal dialog of type D as soon as it shows: `answer` runs
// once on it and must end it. A modal window still open after five seconds
// is closed, so a test never hangs on one.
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
    QTimer::singleShot(5000, qApp, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

} // namespace rigsheet::test
