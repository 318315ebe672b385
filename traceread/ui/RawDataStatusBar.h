#pragma once

#include <QStatusBar>
#include <QString>

class ElidedLabel;
class QLabel;
class QProgressBar;

// The viewer's status bar: three panels, left to right.
//   0 progress: share of the current load's files done, 0 to 100, lime bar
//     with the percentage right-aligned;
//   1 time: centred text, written by the View command ("Time Taken: ...");
//   2 message: the file being read or "Completed ", cut with "…" when too long.
class RawDataStatusBar : public QStatusBar
{
    Q_OBJECT
    Q_PROPERTY(int progress READ progress WRITE setProgress)
    Q_PROPERTY(QString timeText READ timeText WRITE setTimeText)
    Q_PROPERTY(QString message READ message WRITE setMessage)

public:
    explicit RawDataStatusBar(QWidget *parent = nullptr);

    int progress() const;
    void setProgress(int percent);   // clamped to 0..100

    QString timeText() const;
    void setTimeText(const QString &text);

    QString message() const;
    void setMessage(const QString &text);

    QProgressBar *progressPanel() const { return m_progress; }
    QLabel *timePanel() const { return m_time; }
    ElidedLabel *messagePanel() const { return m_message; }

private:
    QProgressBar *m_progress;
    QLabel *m_time;
    ElidedLabel *m_message;
};
