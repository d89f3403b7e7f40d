// The image map window end to end: loading pictures, drawing with the mouse, the link
// dialog, inserting into a document, scrolling during a drag and closing.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "wizards/imagemap/frmpichotspot.h"
#include "wizards/imagemap/frmpicurl.h"
#include "wizards/imagemap/imagemapcanvas.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImageWriter>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace vm::imagemap;
using vm::MsgAnswer;

namespace {
// Sends one left-button event straight to the widget, so its effects are complete on return. No
// hit test takes place, so a position outside the widget still arrives there, as it would for a
// real drag that holds the mouse. The buttons argument is the state after the event: left held for
// a press, none for a release.
void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // In Qt a move names no button as its cause; the buttons held go in the other argument.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Hovers at the start before pressing, as a real pointer would, then reaches the end in a single
// move. A test that needs the state in the middle of a drag calls mouse() step by step instead.
void drag(QWidget* w, QPoint from, QPoint to)
{
    mouse(w, QEvent::MouseMove, from, Qt::NoButton);
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Keys as written in a key sequence, "Shift+Right,Return", pressed on whatever has the focus.
void press(const QString& keys)
{
    // An empty string gives no parts, so a row without keys presses nothing. The comma separates
    // keys and cannot itself be one of them.
    for (const QString& name : keys.split(u',', Qt::SkipEmptyParts)) {
        const QKeyCombination key = QKeySequence::fromString(name.trimmed())[0];
        // Looked up again for every key, because the key before may have moved the focus, as Tab
        // does or Enter when it opens the link dialog.
        QWidget* focus = QApplication::focusWidget();
        // A failure here returns from press() only; the calling test runs on with its next line.
        QVERIFY2(focus, qPrintable(name));
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }
}
}

// QTest runs init() and cleanup() around every test function and every data row, so each starts
// with a new home, scripted dialogs, frame, document and window. A test scripts the dialog answers
// first and then triggers the action that asks for them. Tools go by number: 2 loads a picture, 4
// copies, 5 inserts, 7 to 9 draw rectangle, circle and polygon, 10 picks an area and 13 opens the
// link dialog.
class ImageMapWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsEachFormat_data();
    void loadsEachFormat();
    void badPictureKeepsTheOldOne_data();
    void badPictureKeepsTheOldOne();
    void drawLinkAndInsert();
    void dragScrollsAndEndsWhenHidden();
    void closeAsksWithMarkup();
    void addTag2CommitsWithoutEntry();
    void linkDialogRules();
    void keysPlaceAndAdjust_data();
    void keysPlaceAndAdjust();
    void keysPickAndDelete();
    void toolBarByKeys();

private:
    // Returns the path of the written file, or an empty string when writing fails. The default
    // size is that of the map.gif fixture, so the same size checks serve both.
    QString picture(const QString& name, const char* format, QSize size = {320, 200});
    void load(const QString& path);
    QWidget* viewport() const { return m_window->canvas()->viewport(); }
    // The link dialog that Enter opened, answered OK with a target.
    void linkWithOk();

    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<vm::test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<QWidget> m_frame;
    DocumentHost* m_host = nullptr;
    // A QPointer because closing can destroy the window; it then turns null, which
    // closeAsksWithMarkup() waits for and cleanup() can delete without harm.
    QPointer<frmPicHotspot> m_window;
    // Lives as long as the test object, unlike the members init() rebuilds, so files written by
    // one test or row are still there for the next.
    QTemporaryDir m_dir;
};

// The home and the scripted dialogs come before any window, so whatever the windows ask for while
// being built already meets them. The first document is what ActiveDocument() returns in the tests
// that load a page.
void ImageMapWindowTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    m_dialogs = std::make_unique<vm::test::ScriptedDialogs>();
    m_frame = std::make_unique<QWidget>();
    auto* area = new QMdiArea(m_frame.get());
    area->resize(600, 400);
    m_host = new DocumentHost(area, m_frame.get());
    m_frame->show();
    CreateFirstDocumentWindow();
    m_window = frmPicHotspot::instance(m_frame.get());
    m_window->show();
}

// Takes things down in the reverse order of init(): the image map window, the frame, then the
// dialogs and the home. The documents are marked as confirmed first, while the frame still exists.
void ImageMapWindowTest::cleanup()
{
    for (DocumentWindow* doc : m_host->documentWindows())
        doc->setCloseConfirmed(true);
    delete m_window.data();
    m_frame.reset();
    // An answer that was scripted but never asked for fails the test here, so the tests need not
    // check for leftovers themselves.
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_home.reset();
}

QString ImageMapWindowTest::picture(const QString& name, const char* format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 240));
    const QString path = m_dir.filePath(name);
    // The format is given outright and does not follow the file name, which is how the data can
    // ask for PNG content in a file called png.jpg.
    QImageWriter writer(path, format);
    return writer.write(image) ? path : QString();
}

// Loads as a user does, through the tool and its file dialog. The answer has to be queued first,
// because trigger() runs the whole load before it returns.
void ImageMapWindowTest::load(const QString& path)
{
    m_dialogs->expectOpenFile({path});
    m_window->toolAction(2)->trigger();
}

void ImageMapWindowTest::loadsEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("sizeText");
    // An empty format means the shipped fixture, as Qt can read GIF but not write it. The
    // fixture's bytes are fixed, so this row can check the file size too; the others stop before
    // it.
    QTest::newRow("gif") << "map.gif" << QByteArray() << "Size (gif): 320 x 200, 2.37 KB";
    QTest::newRow("png") << "pic.png" << QByteArray("png") << "Size (png): 320 x 200,";
    // The text in brackets is the last three characters of the file name: pic.jpeg gives "peg".
    QTest::newRow("jpeg") << "pic.jpeg" << QByteArray("jpeg") << "Size (peg): 320 x 200,";
    QTest::newRow("bmp") << "pic.bmp" << QByteArray("bmp") << "Size (bmp): 320 x 200,";
    // The content is PNG, yet "jpg" is expected: the label goes by the name, while the reading
    // goes by the content.
    QTest::newRow("png named .jpg") << "png.jpg" << QByteArray("png") << "Size (jpg): 320 x 200,";
}

void ImageMapWindowTest::loadsEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QString, sizeText);
    const QString path = format.isEmpty() ? vm::test::fixture("imagemap/" + name) : picture(name, format.constData());
    QVERIFY(!path.isEmpty());
    load(path);
    QCOMPARE(m_window->windowTitle(), "Image Mapper " + path);
    // Compares the start only, since the size of an encoded file may vary with the image library.
    QVERIFY2(m_window->panel(2)->text().startsWith(sizeText), qPrintable(m_window->panel(2)->text()));
    QCOMPARE(m_window->canvas()->picture().size(), QSize(320, 200));
    QVERIFY(m_window->toolAction(7)->isEnabled());
}

void ImageMapWindowTest::badPictureKeepsTheOldOne_data()
{
    QTest::addColumn<QString>("bad");   // empty: the dialog is cancelled
    QTest::newRow("truncated png") << vm::test::fixture("imagemap/truncated.png");
    QTest::newRow("text named .png") << "text.png";
    // 32,767 is the largest signed 16-bit number, the type the tracker rectangle's positions are
    // compared in below.
    QTest::newRow("wider than 32,767 pixels") << "wide.png";
    QTest::newRow("cancelled") << QString();
}

// Loads a good picture, builds markup for it, then tries the bad one. Path, markup, title and
// shown picture must all be as before, whichever way the second load ends.
void ImageMapWindowTest::badPictureKeepsTheOldOne()
{
    QFETCH(QString, bad);
    // The row holds only a name; the file is made here and the name replaced by its full path.
    if (bad == "text.png") {
        QFile text(m_dir.filePath(bad));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
        bad = text.fileName();
    }
    if (bad == "wide.png")
        bad = picture(bad, "png", {40000, 1});
    const QString good = vm::test::fixture("imagemap/map.gif");
    load(good);
    m_window->editor().linkAccepted({});   // builds the (empty) map markup
    const QString markup = m_window->editor().session().markup;
    // Without markup to lose, the comparison after the second load would prove nothing.
    QVERIFY(!markup.isEmpty());
    if (bad.isEmpty()) {
        // Cancelling must be silent, so no message is scripted for it.
        m_dialogs->expectOpenFile({});
    } else {
        m_dialogs->expectOpenFile({bad});
        // Two different refusals: the wide picture is a valid PNG and is turned down for its
        // 40,000 pixels, while the others cannot be decoded at all.
        m_dialogs->expectMessage(MsgAnswer::OK, bad.endsWith("wide.png") ? "at most 32767 pixels" : "Cannot read the picture");
    }
    m_window->toolAction(2)->trigger();
    QCOMPARE(m_window->editor().session().imagePath, good);
    QCOMPARE(m_window->editor().session().markup, markup);
    QCOMPARE(m_window->windowTitle(), "Image Mapper " + good);
    QCOMPARE(m_window->canvas()->picture().size(), QSize(320, 200));
    if (!bad.isEmpty())
        QCOMPARE(m_dialogs->requests().last().icon, vm::MsgIcon::Critical);
}

void ImageMapWindowTest::drawLinkAndInsert()
{
    // The page lies in a subfolder of the site; the picture in another.
    QVERIFY(QDir().mkpath(m_dir.filePath("site/rides")) && QDir().mkpath(m_dir.filePath("site/img")));
    // QFile::copy() does not overwrite, and the folder outlives a single test, so this target name
    // must not be used by another test.
    QVERIFY(QFile::copy(vm::test::fixture("imagemap/map.gif"), m_dir.filePath("site/img/map.gif")));
    QFile page(m_dir.filePath("site/rides/timetable.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    // The picture's address is written relative to the page, so the active document needs a file
    // name before the link is accepted. The page is empty, which lets the undo check below compare
    // with an empty string.
    QVERIFY(ActiveDocument()->loadFile(page.fileName()));
    load(m_dir.filePath("site/img/map.gif"));
    m_window->toolAction(7)->trigger();
    QVERIFY(m_window->toolAction(7)->isChecked());
    drag(viewport(), {10, 20}, {110, 70});
    QCOMPARE(m_window->panel(1)->text(), QString("Create hyperlink for current hotspot"));
    m_window->toolAction(13)->trigger();
    frmPicUrl* link = m_window->linkDialog();
    QVERIFY(link && link->isVisible());
    // Opened from the tool, the dialog blocks its window; closeAsksWithMarkup() shows it opening
    // by itself without blocking.
    QCOMPARE(link->windowModality(), Qt::WindowModal);
    link->Text1->setCurrentText("page.html");
    QTest::mouseClick(link->Command2, Qt::LeftButton);
    QVERIFY(!link->isVisible());
    // The corners are the two ends of the drag, (10, 20) and (110, 70). The map's name is "Map_"
    // and the picture's base name, and from site/rides the way to site/img is "../img".
    QString expected = "<!-- Generated by Velmorane Image Mapper -->\r\n<p><MAP NAME=\"Map_map\">\r\n"
                       "<AREA SHAPE=\"RECT\" COORDS=\"10, 20, 110, 70\" HREF=\"page.html\">"
                       "</MAP><IMG BORDER=\"0\" SRC=\"../img/map.gif\" USEMAP=\"#Map_map\" width=\"320\" height=\"200\"></p>";
    QCOMPARE(m_window->editor().session().markup, expected);
    QVERIFY(m_window->Text1->toPlainText().contains("HREF=\"page.html\""));
    // The session keeps CRLF line ends but the page's text is read back with LF, so this is
    // changed only after the markup has been compared.
    expected.replace("\r\n", "\n");
    QCOMPARE(link->Text1->count(), 1);   // the history

    DocumentWindow* doc = ActiveDocument();
    QVERIFY(doc);
    m_window->toolAction(5)->trigger();
    QCOMPARE(vm::test::pageText(*doc->cdm1), expected);
    // A single Undo has to take back the whole insertion.
    doc->cdm1->Undo();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString());

    m_window->toolAction(4)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), m_window->editor().session().markup);
    // With no document, Insert does nothing and the tags stay for Copy.
    doc->setCloseConfirmed(true);
    m_host->area()->closeAllSubWindows();
    QVERIFY(!ActiveDocument());
    m_window->toolAction(5)->trigger();
    QVERIFY(m_window->editor().session().markup.contains("page.html"));
}

void ImageMapWindowTest::dragScrollsAndEndsWhenHidden()
{
    // Large enough to need scroll bars, which the next check makes certain.
    load(picture("big.png", "png", {2000, 1500}));
    QScrollBar* h = m_window->canvas()->horizontalScrollBar();
    QVERIFY(h->maximum() > 0);
    m_window->toolAction(7)->trigger();
    drag(viewport(), {10, 10}, {60, 40});
    m_window->toolAction(13)->trigger();
    QTest::mouseClick(m_window->linkDialog()->Command2, Qt::LeftButton);
    // A press and release without movement inside the area picks it and puts the frame round it.
    // The frame is left, top, width and height: the drag from (10, 10) to (60, 40) gives 10, 10,
    // 50, 30.
    m_window->toolAction(10)->trigger();
    mouse(viewport(), QEvent::MouseButtonPress, {30, 20}, Qt::LeftButton);
    mouse(viewport(), QEvent::MouseButtonRelease, {30, 20}, Qt::NoButton);
    QCOMPARE(m_window->editor().session().trackerRect, (TrackerRect{10, 10, 50, 30}));
    // Move the frame by dragging inside it past the right edge of the viewport.
    mouse(viewport(), QEvent::MouseButtonPress, {30, 20}, Qt::LeftButton);
    QCOMPARE(m_window->editor().session().isDragging, 1);
    // 40 pixels outside the viewport, which makes the canvas scroll during the move itself, with
    // no timer to wait for.
    const int beyond = viewport()->width() + 40;
    mouse(viewport(), QEvent::MouseMove, {beyond, 20}, Qt::LeftButton);
    QVERIFY(h->value() > 0);
    // Hiding the window ends the drag as a release would.
    m_window->hide();
    const ImageMapSession& s = m_window->editor().session();
    QCOMPARE(s.isDragging, 0);
    // The press at 30 took hold 20 pixels right of the frame's left edge at 10, and that distance
    // is kept. The pointer's place in the picture is its viewport position plus the scroll value:
    // were the viewport 400 wide and scrolled by 40, the edge would be at 440 + 40 - 20 = 460.
    QCOMPARE(s.trackerRect.Left, qint16(beyond + h->value() - 20));
    QCOMPARE(m_window->panel(1)->text(), QString("Confirm or delete active hotspot"));
    // The real release can still arrive after the window was hidden; the drag is over by then, so
    // it must not move the frame again.
    mouse(viewport(), QEvent::MouseButtonRelease, {beyond, 20}, Qt::NoButton);
    QCOMPARE(s.trackerRect.Left, qint16(beyond + h->value() - 20));
}

void ImageMapWindowTest::closeAsksWithMarkup()
{
    QVERIFY(m_window->close());   // nothing generated: no question
    // Fetched again because a closed window is given up, as the end of this test checks.
    m_window = frmPicHotspot::instance(m_frame.get());
    m_window->show();
    load(vm::test::fixture("imagemap/map.gif"));
    m_window->toolAction(9)->trigger();
    // The fourth point lies 2 pixels across and 1 up from the first, near enough to close the
    // polygon. Closing it opens the link dialog without a tool being pressed.
    for (const QPoint p : {QPoint(10, 10), QPoint(100, 10), QPoint(100, 80), QPoint(12, 9)}) {
        mouse(viewport(), QEvent::MouseMove, p, Qt::NoButton);
        mouse(viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton);
        mouse(viewport(), QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
    // Held in a QPointer so that the test can see the dialog being destroyed together with its
    // window.
    QPointer<frmPicUrl> link = m_window->linkDialog();
    QVERIFY(link && link->isVisible());
    QCOMPARE(link->windowModality(), Qt::NonModal);
    QTest::mouseClick(link->Command2, Qt::LeftButton);
    m_window->toolAction(13)->trigger();   // disabled: nothing waits
    QVERIFY(!link->isVisible());
    // trigger() does nothing on a disabled action, so the handler is called directly. That opens
    // the dialog with no figure waiting and leaves it on screen for the close tests.
    m_window->editor().Toolbar1_ButtonClick(13);
    QVERIFY(link->isVisible());

    // The message text is matched as written here, spelling included.
    m_dialogs->expectMessage(MsgAnswer::No, "You will loose generated tags. Continue?");
    // Answering No makes close() return false and must keep both windows and the generated areas.
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible() && link->isVisible());
    QCOMPARE(m_dialogs->requests().last().title, QString("Image Mapper"));
    QVERIFY(!m_window->editor().List2().isEmpty());

    m_dialogs->expectMessage(MsgAnswer::Yes, "You will loose generated tags. Continue?");
    QVERIFY(m_window->close());
    // The objects are destroyed later, from the event loop, so this keeps processing events until
    // both pointers are null.
    QTRY_VERIFY(!m_window && !link);
    // The next opening starts afresh.
    m_window = frmPicHotspot::instance(m_frame.get());
    QVERIFY(m_window->editor().session().markup.isEmpty());
    QVERIFY(!m_window->linkDialog());
}

// Calling AddTag2() without the link dialog makes the figure visible in slot 1 but enters no area
// in the list, and the link tool goes back to disabled.
void ImageMapWindowTest::addTag2CommitsWithoutEntry()
{
    load(vm::test::fixture("imagemap/map.gif"));
    m_window->toolAction(8)->trigger();
    // The drag is 21 pixels across and none down. The expected text starts with the point pressed,
    // and the radius 10 is half of 21, rounded down.
    drag(viewport(), {50, 60}, {71, 60});
    m_window->AddTag2();
    const ImageMapSession& s = m_window->editor().session();
    QVERIFY(s.Sh[1].visible);
    QCOMPARE(s.lblMap, QString("50, 60, 10"));
    QVERIFY(m_window->editor().List1().isEmpty());
    QVERIFY(!m_window->toolAction(13)->isEnabled());
}

void ImageMapWindowTest::linkDialogRules()
{
    // No figure is waiting, so the tool is disabled and its handler is called directly to get the
    // dialog.
    m_window->editor().Toolbar1_ButtonClick(13);
    frmPicUrl* link = m_window->linkDialog();
    QVERIFY(link);
    const auto choose = [&](const QString& type) { link->Combo5_Click(link->Combo5->findText(type)); };

    // Set to something other than None, so that the return to None on choosing an email address
    // can be seen.
    link->Combo6->setCurrentText("_blank");
    // All five answers are used up by the one choose() below: it asks again after each refusal.
    // The last address passes although its point stands before the @, since both characters are
    // present.
    m_dialogs->expectInput(QString("name"), "Type an email address (e.g. name@example.com)");
    m_dialogs->expectMessage(MsgAnswer::OK, "Invalid input (missing operator @).");
    m_dialogs->expectInput(QString("name@example"));
    m_dialogs->expectMessage(MsgAnswer::OK, "Invalid input (missing point (.)).");
    m_dialogs->expectInput(QString("first.last@example"));
    choose("email");
    QCOMPARE(link->Text1->currentText(), QString("mailto:first.last@example"));
    QCOMPARE(link->Combo6->currentText(), QString("None"));
    // Counting from 0, the requests are the first input, its message and the second input, so
    // index 2 is the first repeat.
    QCOMPARE(m_dialogs->requests().at(2).defaultText, QString("name"));   // the refused address again

    // A null answer leaves the link as it was.
    m_dialogs->expectInput(QString());
    choose("bookmark");
    QCOMPARE(link->Text1->currentText(), QString("mailto:first.last@example"));
    m_dialogs->expectInput(QString("top"));
    choose("bookmark");
    QCOMPARE(link->Text1->currentText(), QString("#top"));
    choose("https://");
    QCOMPARE(link->Text1->currentText(), QString("https://"));

    // In an address "#" starts a fragment and a space is not allowed, so they become %23 and %20.
    // Ticking Check1 below brings the spaces back but keeps %23.
    m_dialogs->expectOpenFile({"/srv/My Pics/a b#1.gif"});
    link->Command1_Click();
    QCOMPARE(link->Text1->currentText(), QString("file:///srv/My%20Pics/a%20b%231.gif"));
    QCOMPARE(link->Combo5->currentText(), QString("file:///"));
    link->Check1->click();   // the page is untitled: nothing to be relative to
    QCOMPARE(link->Text1->currentText(), QString("/srv/My Pics/a b%231.gif"));
    QCOMPARE(link->Combo5->currentText(), QString("None"));
    QVERIFY(QDir().mkpath(m_dir.filePath("site/rides")));
    QFile page(m_dir.filePath("site/rides/timetable.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    QVERIFY(ActiveDocument()->loadFile(page.fileName()));
    // Check1 is still ticked and the page now has a file name, so the chosen file comes out
    // relative: from site/rides up one level to site.
    m_dialogs->expectOpenFile({m_dir.filePath("site/index.html")});
    link->Command1_Click();
    QCOMPARE(link->Text1->currentText(), QString("../index.html"));

    // The history keeps each link once, letter case counting.
    for (const char* typed : {"A.html", "A.html", "a.html"}) {
        link->Text1->setCurrentText(typed);
        link->Command2_Click();
    }
    // Only accepted links enter the history. Those chosen earlier in this test were never
    // confirmed with Command2, so the three typed ones leave two entries, the oldest first.
    QCOMPARE(link->Text1->count(), 2);
    QCOMPARE(link->Text1->itemText(0), QString("A.html"));
    QCOMPARE(link->Text1->itemText(1), QString("a.html"));
}

// A failed check returns only from this helper. When it succeeds the canvas has the focus, which
// the keys that follow depend on.
void ImageMapWindowTest::linkWithOk()
{
    frmPicUrl* link = m_window->linkDialog();
    QVERIFY(link && link->isVisible());
    link->Text1->setCurrentText("page.html");
    QTest::mouseClick(link->Command2, Qt::LeftButton);
    QVERIFY(!link->isVisible());
    // Where the focus goes back to is not what these tests check.
    m_window->activateWindow();
    // No widget has the keyboard focus until its window is active, and press() needs one.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->canvas()->setFocus();
}

void ImageMapWindowTest::keysPlaceAndAdjust_data()
{
    // map.gif is 320 x 200 and all in view: a placed figure is centred on (159, 99).
    QTest::addColumn<QString>("before");   // keys before the link: the tool, Enter, adjustments
    QTest::addColumn<QString>("after");    // keys after the link: picking and adjusting
    QTest::addColumn<QString>("area");
    // The placed figure's box is 64 x 48, so it runs from 159 - 32 = 127 to 191 across and from 99
    // - 24 = 75 to 123 down.
    QTest::newRow("rectangle") << "R,Return" << "" << "RECT\" COORDS=\"127, 75, 191, 123";
    // A plain arrow moves by one pixel and Ctrl makes it ten, as the next row shows; neither
    // changes the size.
    QTest::newRow("rectangle moved") << "R,Return,Right,Right,Down" << "" << "RECT\" COORDS=\"129, 76, 193, 124";
    QTest::newRow("rectangle moved far") << "R,Return,Ctrl+Left" << "" << "RECT\" COORDS=\"117, 75, 181, 123";
    // Shift moves the right or bottom edge and leaves the top left corner in place: 191 becomes
    // 192 and 123 becomes 122.
    QTest::newRow("rectangle resized") << "R,Return,Shift+Right,Shift+Up" << "" << "RECT\" COORDS=\"127, 75, 192, 122";
    // Fifteen steps of ten would take the right edge from 191 to 341; it stops at 319, the last
    // column of a picture 320 wide.
    QTest::newRow("rectangle kept on the picture") << "R,Return,Ctrl+Shift+Right,Ctrl+Shift+Right,Ctrl+Shift+Right"
                                                 ",Ctrl+Shift+Right,Ctrl+Shift+Right,Ctrl+Shift+Right,Ctrl+Shift+Right"
                                                   ",Ctrl+Shift+Right,Ctrl+Shift+Right,Ctrl+Shift+Right,Ctrl+Shift+Right"
                                                   ",Ctrl+Shift+Right,Ctrl+Shift+Right,Ctrl+Shift+Right,Ctrl+Shift+Right"
                                                 << "" << "RECT\" COORDS=\"127, 75, 319, 123";
    // Five steps of ten would take the bottom edge from 123 to 73, above the top at 75. It stops
    // at 78, leaving a height of 3.
    QTest::newRow("rectangle smallest") << "R,Return,Ctrl+Shift+Up,Ctrl+Shift+Up,Ctrl+Shift+Up,Ctrl+Shift+Up,Ctrl+Shift+Up"
                                        << "" << "RECT\" COORDS=\"127, 75, 191, 78";
    QTest::newRow("circle") << "C,Return" << "" << "CIRCLE\" COORDS=\"159, 99, 24";
    QTest::newRow("circle moved") << "C,Return,Left" << "" << "CIRCLE\" COORDS=\"158, 99, 24";
    QTest::newRow("circle grown") << "C,Return,Shift+Right" << "" << "CIRCLE\" COORDS=\"159, 99, 25";
    // The corners are the middles of the box's four sides, clockwise from the top, and the first
    // point is repeated at the end to close the figure.
    QTest::newRow("polygon") << "P,Return" << "" << "POLYGON\" COORDS=\"159, 75, 191, 99, 159, 123, 127, 99, 159, 75";
    // S and Return pick the area, the arrows adjust its frame, and the last Return writes the new
    // position into the markup.
    QTest::newRow("picked rectangle moved") << "R,Return" << "S,Return,Right,Right,Right,Return"
                                            << "RECT\" COORDS=\"130, 75, 194, 123";
    QTest::newRow("picked rectangle resized") << "R,Return" << "S,Return,Shift+Right,Shift+Right,Shift+Down,Return"
                                              << "RECT\" COORDS=\"127, 75, 193, 124";
    QTest::newRow("picked circle moved") << "C,Return" << "S,Return,Right,Return" << "CIRCLE\" COORDS=\"160, 99, 24";
    // Unlike the newly placed circle, which grows about a fixed centre, a picked one has its
    // centre shifted by a pixel each way as the radius goes from 24 to 25.
    QTest::newRow("picked circle grown") << "C,Return" << "S,Return,Shift+Down,Shift+Right,Return"
                                         << "CIRCLE\" COORDS=\"160, 100, 25";
}

void ImageMapWindowTest::keysPlaceAndAdjust()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, area);
    load(vm::test::fixture("imagemap/map.gif"));
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(QApplication::focusWidget(), m_window->canvas());
    press(before);
    // A placed polygon is closed at once and opens the link dialog by itself, so a second Enter is
    // pressed only for the other figures.
    if (!before.startsWith("P"))
        press("Return");   // Enter on a figure waiting for its link: Create hyperlink
    linkWithOk();
    press(after);
    QCOMPARE(QApplication::focusWidget(), m_window->canvas());
    const QString markup = m_window->editor().session().markup;
    QVERIFY2(markup.contains("<AREA SHAPE=\"" + area + "\" HREF=\"page.html\">"), qPrintable(markup));
}

void ImageMapWindowTest::keysPickAndDelete()
{
    load(vm::test::fixture("imagemap/map.gif"));
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    press("R,Return,Return");
    linkWithOk();
    // The rectangle tool is still active after the link, so Return alone places another. Eight
    // steps of ten move it from 127 to 207, clear of the first one, which ends at 191.
    press("Return,Ctrl+Right,Ctrl+Right,Ctrl+Right,Ctrl+Right,Ctrl+Right,Ctrl+Right,Ctrl+Right,Ctrl+Right,Return");
    linkWithOk();
    QCOMPARE(m_window->editor().List1().size(), 2);
    // The arrows go round the areas Select can pick; Enter picks the one shown.
    press("S");
    QCOMPARE(m_window->canvas()->pickCandidate(), 1);
    press("Right");
    QCOMPARE(m_window->canvas()->pickCandidate(), 2);
    press("Right");
    QCOMPARE(m_window->canvas()->pickCandidate(), 1);
    // Left from the first area wraps round to the second, so the going round is checked in both
    // directions.
    press("Left,Return");
    QCOMPARE(m_window->editor().session().activeSlot, 2);
    m_dialogs->expectMessage(MsgAnswer::OK, "Delete current hotspot?");
    press("Delete");
    // The first rectangle is the one left, which shows that Delete took the picked area.
    QCOMPARE(m_window->editor().List1(), QStringList{"<AREA SHAPE=\"RECT\" COORDS=\"127, 75, 191, 123\" HREF=\"page.html\">"});
}

void ImageMapWindowTest::toolBarByKeys()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QSet<QWidget*> unreached;
    for (int index = 1; index <= 14; ++index) {
        // Not every number has an action; the gaps are skipped.
        QAction* action = m_window->toolAction(index);
        if (!action)
            continue;
        QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
        QVERIFY2(action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)), qPrintable(action->toolTip()));
        unreached << m_window->Toolbar1->widgetForAction(action);
    }
    // The picture's key loads one.
    m_dialogs->expectOpenFile({vm::test::fixture("imagemap/map.gif")});
    m_window->canvas()->setFocus();
    press("Ctrl+O");
    QVERIFY(!m_window->canvas()->picture().isNull());
    // Tab goes round every button that can be pressed now, the picture and the tags.
    QSet<QWidget*> shownEnabled;
    // Judged only after the picture is loaded, since loading enables the shape tools.
    for (QWidget* button : std::as_const(unreached)) {
        if (button->isVisible() && button->isEnabled())
            shownEnabled << button;
    }
    QCOMPARE(shownEnabled.size(), 4);   // Load image and the three shapes
    QSet<QWidget*> reached;
    // Twenty presses are more than the stops expected, so the focus passes them all, and the set
    // drops the repeats.
    for (int i = 0; i < 20; ++i) {
        press("Tab");
        reached << QApplication::focusWidget();
    }
    QVERIFY(reached.contains(m_window->canvas()));
    QVERIFY(reached.contains(m_window->Text1));
    for (QWidget* button : std::as_const(shownEnabled))
        QVERIFY2(reached.contains(button), qPrintable(button->accessibleName() + button->toolTip()));
}

// The generated file has to be included after it because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(ImageMapWindowTest)
#include "tst_imagemapwindow.moc"
