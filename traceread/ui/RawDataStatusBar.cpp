/*
 * Builds the three status panels once and passes numbers and texts through to them. The panels
 * themselves hold the state: each getter reads back from its widget, so no second copy can drift
 * apart.
 */
#include "ui/RawDataStatusBar.h"

#include "ui/ElidedLabel.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

RawDataStatusBar::RawDataStatusBar(QWidget *parent)
    : QStatusBar(parent),
      m_progress(new QProgressBar(this)),
      m_time(new QLabel(this)),
      m_message(new ElidedLabel(this))
{
    setSizeGripEnabled(true);

    m_progress->setObjectName(QStringLiteral("ProgressPanel"));
    m_progress->setRange(0, 100);
    // A new progress bar has no valid value and shows no text; setting 0 makes the percentage
    // appear before the first load.
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    // The space keeps the right-aligned percentage off the frame.
    m_progress->setFormat(QStringLiteral("%p% "));
    m_progress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progress->setFixedWidth(160);
    m_progress->setMaximumHeight(16);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #7a7a7a; border-radius: 2px; background: #f4f4f4;"
        " color: black; text-align: right; }"
        "QProgressBar::chunk { background-color: lime; }"));

    m_time->setObjectName(QStringLiteral("TimePanel"));
    // Without this the label guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    m_time->setTextFormat(Qt::PlainText);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setFixedWidth(200);
    m_time->setFrameShape(QFrame::StyledPanel);
    m_time->setFrameShadow(QFrame::Sunken);

    m_message->setObjectName(QStringLiteral("MessagePanel"));
    m_message->setFrameShape(QFrame::StyledPanel);
    m_message->setFrameShadow(QFrame::Sunken);
    m_message->setContentsMargins(4, 0, 4, 0);

    addWidget(m_progress);
    addWidget(m_time);
    // The stretch of 1 gives the message all the width the two fixed panels leave over.
    addWidget(m_message, 1);
}

int RawDataStatusBar::progress() const
{
    return m_progress->value();
}

void RawDataStatusBar::setProgress(int percent)
{
    // QProgressBar ignores a value outside its range and would keep the old one; clamped, 120
    // shows as 100 and -5 as 0.
    m_progress->setValue(std::clamp(percent, 0, 100));
}

QString RawDataStatusBar::timeText() const
{
    return m_time->text();
}

void RawDataStatusBar::setTimeText(const QString &text)
{
    m_time->setText(text);
}

QString RawDataStatusBar::message() const
{
    return m_message->text();
}

void RawDataStatusBar::setMessage(const QString &text)
{
    m_message->setText(text);
}
