#include "e2e/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace e2e {

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, Meanwhile meanwhile) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        if (meanwhile == Meanwhile::Serve && QCoreApplication::instance()) QCoreApplication::processEvents();
        // The pause between two looks, which keeps the loop from taking a core from the programs.
        QThread::msleep(10);
    }
    return true;
}

}  // namespace e2e
