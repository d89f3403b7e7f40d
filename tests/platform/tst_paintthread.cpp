#include "platform/windows/paintthread.h"
#include "support/ownprocess.h"
#include "support/threadlimit.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <pthread.h>
#include <sys/resource.h>

class PaintThreadTest : public QObject {
    Q_OBJECT
private slots:
    // With the address space at its limit (`ulimit -v`) no thread can be started; a paint that
    // Qt splits over its thread pool still ends. Run in a process of its own: the limit stays.
    void paintsWithNoRoomForAThread()
    {
        if (!vm::test::inOwnProcess()) {
#if defined(__SANITIZE_ADDRESS__)
            QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
            const QString failure = vm::test::runInOwnProcess();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        vm::startPaintThread();
        const QColor tint(0, 0, 255, 128);
        const auto tinted = [&](QImage image) {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.fillRect(image.rect(), tint); // a span per row: more than a hundred are split over the pool
            painter.end();
            return image;
        };
        const QImage one = tinted(QImage(1, 1, QImage::Format_ARGB32_Premultiplied));
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        // A thread of the process that ends between the measure and the limit frees its stack and
        // leaves room: measure again until the limit holds.
        bool noRoom = false;
        for (int attempt = 0; attempt < 20 && !noRoom; ++attempt) {
            const qint64 used = vm::test::addressSpaceInUse();
            QVERIFY(used > 0);
            rlimit limit{};
            QCOMPARE(getrlimit(RLIMIT_AS, &limit), 0);
            limit.rlim_cur = rlim_t(used + (512 << 10));
            QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
            pthread_t thread;
            noRoom = pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0;
            if (!noRoom)
                pthread_join(thread, nullptr);
        }
        QVERIFY2(noRoom, "the limit leaves room for a thread");
        image = tinted(std::move(image));
        QCOMPARE(image.pixel(0, 399), one.pixel(0, 0));
    }
};

QTEST_MAIN(PaintThreadTest)
#include "tst_paintthread.moc"
