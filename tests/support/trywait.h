#pragma once

// Read ahead of every test source (vm_test): the QTRY_ waits without a time of their own wait as
// long as any other wait of the tests, not QtTest's five seconds, so that a busy machine only
// makes them slower. They end as soon as what they wait for holds.

#include <QtTest/qtestcase.h>

#include "support/childprocess.h"

// QtTest waits twice as long again after a wait that ran out, only to tell how much longer it
// would have taken (and fails even then): a wait of the long wait would end after three, past
// a test program's limit, which kills it without its reason. Here a wait ends at its time.
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                      \
    const int qt_test_step = timeout < 350 ? timeout / 7 + 1 : 50;    \
    const int qt_test_timeoutValue = timeout;                         \
    { QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step) }

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE

#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, vm::test::kLongWaitMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, vm::test::kLongWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, vm::test::kLongWaitMs)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, vm::test::kLongWaitMs)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, vm::test::kLongWaitMs)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, vm::test::kLongWaitMs)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, vm::test::kLongWaitMs)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, vm::test::kLongWaitMs)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, vm::test::kLongWaitMs)
