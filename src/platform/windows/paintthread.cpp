#include "platform/windows/paintthread.h"

#include <QThreadPool>

namespace vm {

void startPaintThread()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    // An idle pool thread would otherwise end after half a minute and be made again on demand.
    pool->setExpiryTimeout(-1);
    pool->start([] {});
}

}
