#pragma once

#include "core/RawDataDrop.h"

#include <QObject>

#include <functional>

class QWidget;

// Takes drops of raw data files on a window. A drag is taken as a copy and
// only as a copy: the files stay where they are, whatever the source
// proposes. A drop that is no raw data file is refused with a message; the
// files of an accepted one are handed on once the drop has finished, so the
// program they came from does not wait for the load or for the operator.
class RawDataDropTarget : public QObject
{
    Q_OBJECT

public:
    using Loader = std::function<void(const QStringList &paths)>;

    RawDataDropTarget(QWidget *window, Loader load);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    Loader m_load;
};
