#pragma once

#include "support/childprocess.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QtTest/qtestcase.h>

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
    // A look left over from a test that saw no such window never acts in the tests after it.
    const QByteArray test = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, bound, test, act = std::move(act)] {
        const bool sameTest = test == QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
        auto* form = sameTest ? qobject_cast<Form*>(QApplication::activeModalWidget()) : nullptr;
        if (!form && sameTest && !bound.hasExpired())
            return;
        poll->stop();
        if (form)
            act(form);
        poll->deleteLater();
    });
    poll->start(0);
}

}
