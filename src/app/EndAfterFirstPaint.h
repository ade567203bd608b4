#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <cstdlib>

// For the start-up benchmark (bench/): an event filter that ends the program at once
// after the watched window's first frame, printing and writing nothing (not the settings
// either) and skipping its teardown, so that only the start and the first frame are
// timed. The end is queued: the frame whose paint event arrives here is finished and
// flushed first. The game and the benchmark's yardstick window both use it, so that the
// two are measured the same way.
class EndAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};
