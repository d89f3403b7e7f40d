// A document closed while its own dialog or question is up (File > Close pressed through an
// accessibility tool, a second pointer), then the dialog answered: the real dialogs run their
// loops, the handler stops without touching the closed document, and nothing crashes.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"
#include "support/pagetext.h"
#include "support/testhome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `step` with the modal dialog that comes up next, once its loop runs.
void whenModal(std::function<void(QWidget*)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        step(modal);
    });
}

void press(QWidget* modal, QMessageBox::StandardButton button)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box && box->button(button));
    box->button(button)->click();
}

// File > Close on the document: as it has unsaved changes, it asks first; the answer is No.
void closeDiscarding(DocumentWindow* doc)
{
    whenModal([](QWidget* question) { press(question, QMessageBox::No); });
    qobject_cast<QMdiSubWindow*>(doc->parentWidget())->close();
}

// Answers the dialog behind a queued call, so that what the close posted runs in its loop first.
void answerLater(std::function<void()> answer) { QMetaObject::invokeMethod(qApp, answer, Qt::QueuedConnection); }

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ClosedUnderDialogTest : public QObject {
    Q_OBJECT
private slots:
    void handlerStopsOnClosedDocument_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save As dialog") << "save as";
        QTest::newRow("save as UTF-8 question") << "save";
        QTest::newRow("Revert question") << "revert";
    }
    void handlerStopsOnClosedDocument()
    {
        QFETCH(QString, command);
        vm::test::TestHome home;
        vm::setDialogs(nullptr);   // the real dialogs, with their own loops
        QTemporaryDir dir;
        QMdiArea area;
        DocumentHost host(&area, &area);
        area.resize(800, 600);
        area.show();

        // A Windows-1252 file; an added character it cannot hold makes Save ask about UTF-8.
        const QString path = dir.filePath("page.html");
        const QByteArray original("<p>caf\xe9</p>\r\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        QPointer<DocumentWindow> doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        doc->cdm1->SetText(QString::fromUtf8("\xe6\x97\xa5") + vm::test::pageText(*doc->cdm1));
        QVERIFY(doc->state().Dirty);
        const QString chosen = dir.filePath("chosen.html");

        whenModal([&](QWidget* modal) {
            closeDiscarding(doc);
            QVERIFY2(doc, "the document went while its handler waits");
            if (command == "save as") {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                answerLater([dialog, chosen] {
                    dialog->selectFile(chosen);
                    QMetaObject::invokeMethod(dialog, "accept");
                });
            } else {
                answerLater([modal, command] { press(modal, command == "save" ? QMessageBox::Yes : QMessageBox::Ok); });
            }
        });
        if (command == "save as")
            QVERIFY(!doc->mnuFileSaveAs());
        else if (command == "save")
            QVERIFY(!doc->mnuFileSave());
        else
            doc->FRevert();

        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(doc);   // the handler has not returned to the event loop yet
        QVERIFY(area.subWindowList().isEmpty());
        QVERIFY(!QFile::exists(chosen));
        QCOMPARE(readBytes(path), original);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!doc);
    }
};

QTEST_MAIN(ClosedUnderDialogTest)
#include "tst_closedunderdialog.moc"
