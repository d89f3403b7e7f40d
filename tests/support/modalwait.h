#pragma once

#include "support/childprocess.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

namespace vm::test {

// Runs `act` once with the next modal window of type Form, when it is up. Work before it may let
// events through first (a worker under a progress window): the look is repeated each turn of the
// event loop, for at most the long wait, rather than made once at the first turn.
template <class Form>
void whenModal(std::function<void(Form*)> act)
{
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer bound(kLongWaitMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, bound, act = std::move(act)] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form && !bound.hasExpired())
            return;
        poll->stop();
        if (form)
            act(form);
        poll->deleteLater();
    });
    poll->start(0);
}

}
