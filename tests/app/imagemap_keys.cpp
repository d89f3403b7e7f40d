// The Image Mapper's keys inside the running main window: the main window's shortcuts reach
// into its tool windows, and where a key is the mapper's own as well, the mapper's command runs.
#include "loadedmainwindow.h"
#include "support/pagetext.h"

#include "editor/editorcontrol.h"
#include "wizards/imagemap/frmpichotspot.h"
#include "wizards/imagemap/frmpicurl.h"
#include "wizards/imagemap/imagemapcanvas.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using vm::MsgAnswer;
using vm::imagemap::frmPicHotspot;

// Runs one session of the hot spot mapper opened from the main window's menu, sending key strokes
// to the focused widget as a user would. It opens a picture, accepts a link so that the session
// holds markup, and then checks copying, a cancelled clear, Delete and insertion into the page.
// The steps depend on their order, because the markup read after the link dialog is what the later
// checks compare with.
class ImageMapKeysTest : public QObject {
    Q_OBJECT
private slots:
    void mapperKeysWin();
};

void ImageMapKeysTest::mapperKeysWin()
{
    vm::test::LoadedMainWindow main;
    DocumentWindow* document = ActiveDocument();
    QVERIFY(document);
    main.frame().action(QStringLiteral("mnuHtm7"))->trigger();
    QPointer<frmPicHotspot> mapper = frmPicHotspot::current();
    QVERIFY(mapper);
    mapper->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mapper));
    QWidget* canvas = mapper->canvas();
    canvas->setFocus();
    // The focus widget is looked up at each press, not once, so a step that moves the focus must
    // bring it back to the canvas before the next key.
    const auto press = [&](QKeyCombination key) { QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers()); };

    main.dialogs().expectOpenFile({vm::test::fixture("imagemap/map.gif")});
    press(Qt::CTRL | Qt::Key_O);
    QVERIFY(!mapper->canvas()->picture().isNull());
    QCOMPARE(QApplication::focusWidget(), canvas);
    press(QKeyCombination(Qt::Key_R));
    QVERIFY(mapper->toolAction(7)->isChecked());
    press(QKeyCombination(Qt::Key_Return));
    press(Qt::CTRL | Qt::Key_K);
    vm::imagemap::frmPicUrl* link = mapper->linkDialog();
    QVERIFY(link && link->isVisible());
    link->Text1->setCurrentText(QStringLiteral("page.html"));
    QTest::mouseClick(link->Command2, Qt::LeftButton);
    mapper->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mapper));
    canvas->setFocus();

    const QString markup = mapper->editor().session().markup;
    QVERIFY(markup.contains(QStringLiteral("page.html")));
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), markup);
    main.dialogs().expectMessage(MsgAnswer::Cancel, QStringLiteral("Clear hotspots and HTML tags?"));
    press(Qt::CTRL | Qt::Key_R);
    QCOMPARE(mapper->editor().session().markup, markup);
    // A greyed command keeps its key: Delete with nothing picked deletes nothing anywhere.
    document->cdm1->SetText(QStringLiteral("kept"));
    // Only the end column is set: columns 0 to 4 of the first line cover the four letters of kept,
    // which the comparison below confirms.
    EditorRange all;
    all.EndColNo = 4;
    document->cdm1->SetSel(all);
    QCOMPARE(vm::test::selectionText(*document->cdm1), QStringLiteral("kept"));
    press(QKeyCombination(Qt::Key_Delete));
    QCOMPARE(vm::test::pageText(*document->cdm1), QStringLiteral("kept"));
    press(Qt::CTRL | Qt::Key_I);
    QVERIFY(vm::test::pageText(*document->cdm1).contains(QStringLiteral("page.html")));

    main.dialogs().expectMessage(MsgAnswer::Yes, QStringLiteral("You will loose generated tags. Continue?"));
    QVERIFY(mapper->close());
}

QTEST_MAIN(ImageMapKeysTest)
#include "imagemap_keys.moc"
