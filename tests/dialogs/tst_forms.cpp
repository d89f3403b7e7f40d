/*
 * Drives the element dialogs against a real document window and checks the text, selection and
 * previews they produce. Before each test a frame with a document host is built and a first
 * document opened; a dialog is then opened by its form name, its controls are found by object
 * name, and its buttons are clicked. Message boxes, file dialogs and colour dialogs are answered
 * by a script, and an answer has to be queued before the click that brings the dialog up. The
 * temporary folder and the test home are shared by the whole run, while the frame and the script
 * are new for each test.
 */
#include "dialogs/colourdialog.h"
#include "dialogs/formparts.h"
#include "dialogs/imagefilters.h"
#include "dialogs/imagepreview.h"
#include "dialogs/openers.h"
#include "dialogs/rulepreview.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "editor/editorrange.h"
#include "platform/windows/screensampler.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using vm::MsgAnswer;
using vm::elementdialogs::openElementDialog;
using vm::test::ScriptedDialogs;

namespace {
// The smallest main window a document can live in. The area is made before the host because the
// host takes it as an argument, and it is a child of the widget, which therefore deletes it.
struct Frame {
    QWidget widget;
    QMdiArea* area;
    DocumentHost* host;
    Frame()
    {
        area = new QMdiArea(&widget);
        area->resize(900, 600);
        host = new DocumentHost(area, &widget);
        widget.resize(900, 600);
        widget.show();
    }
};

template <class T = QWidget>
T* child(QWidget* dialog, const char* name)
{
    // The lookup needs both the name and the type to match. A miss ends the whole test program
    // with the control's name instead of leaving a null pointer to the caller.
    T* w = dialog->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

void click(QWidget* dialog, const char* name)
{
    // Qt ignores a click on a disabled button, so a button that should be enabled but is not shows
    // up only as a missing effect in the checks that follow.
    child<QAbstractButton>(dialog, name)->click();
}

void setText(QWidget* dialog, const char* name, const QString& text)
{
    // Setting the text from code signals textChanged but not textEdited, so a dialog that listened
    // only to the latter would not notice it.
    child<QLineEdit>(dialog, name)->setText(text);
}

void writePicture(const QString& path, const QSize& size, const QByteArray& format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImageWriter writer(path, format);
    // A failed check in a helper is recorded and leaves the helper only; the test that called it
    // carries on.
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An uncompressed 24-bit TGA as many programs write it: header and pixels, no 2.0 footer.
QByteArray footerlessTga(const QSize& size)
{
    // The header starts as 18 zero bytes and only the fields that matter are set. Width and height
    // get their low byte alone, so neither side may exceed 255.
    QByteArray bytes(18, '\0');
    bytes[2] = 2; // true colour
    bytes[12] = char(size.width());
    bytes[14] = char(size.height());
    bytes[16] = 24;
    // The length has to be passed: the first byte of each pixel is zero, and without a length the
    // text would end there. For 40 by 30 pixels this gives 18 + 3600 bytes.
    for (int i = 0; i < size.width() * size.height(); ++i)
        bytes.append("\x00\xA5\xFF", 3); // orange, blue first
    return bytes;
}

// Counts the bytes a reader takes from it.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    // Bytes read a second time after a seek are added again, which is what makes a second pass
    // over the data visible.
    qint64 taken = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        // A read can return -1 at the end or on an error, and that must not lower the count.
        taken += std::max<qint64>(n, 0);
        return n;
    }
};

// A JPEG as cameras write it: pixels as taken, an EXIF orientation "rotate 90" to show it.
void writeTurnedJpeg(const QString& path, const QSize& size)
{
    writePicture(path, size, "jpeg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The segment carries its own length: 0x0022 is 34, the two length bytes and the 32 that
    // follow. Adding or removing bytes means changing it too.
    const QByteArray exif = QByteArray::fromHex("FFE10022" "457869660000" "4D4D002A00000008" "0001"
                                                "011200030000000100060000" "00000000");
    bytes.insert(2, exif); // after the start-of-image marker
    // Reading left the position at the end, so the file is rewritten from its start. The new
    // content is longer than the old, so no remainder is left behind.
    f.seek(0);
    f.write(bytes);
}
}

class FormsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bodyCheck_data();
    void bodyCheck();
    void browseWritesPageAddress_data();
    void browseWritesPageAddress();
    void loadImage2();
    void pictureReadOnce_data();
    void pictureReadOnce();
    void imageBrowse_data();
    void imageBrowse();
    void imageFilterTypesAreReadable();
    void hyperlinkHistoryAndCancel();
    void linkDialogsTakeSelection();
    void tableCountsAndLineEnds();
    void enterPressesInsert_data();
    void enterPressesInsert();
    void defaultColourEmptiesBox();
    void rulePreviewFollowsOptions();
    void calendarKeepsItsWidth();
    void colourDialogAnswer_data();
    void colourDialogAnswer();
    void listBlockStaysSelected();
    void classificationModes();
    void pipette();

private:
    // Asked for anew on every call, so it follows whichever document is active. It is null once
    // the last document is closed, and text() must not be called then.
    DocumentWindow* doc() const { return ActiveDocument(); }
    QString text() const { return vm::test::pageText(*doc()->cdm1); }

    vm::test::TestHome m_home;
    QTemporaryDir m_dir;
    std::unique_ptr<Frame> m_frame;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void FormsTest::init()
{
    // The frame comes first so that a document host exists by the time the first document window
    // is created.
    m_frame = std::make_unique<Frame>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    CreateFirstDocumentWindow();
}

void FormsTest::cleanup()
{
    // Documents are marked as confirmed for closing before the frame that holds them goes, since a
    // test usually leaves them changed.
    for (DocumentWindow* d : m_frame->host->documentWindows())
        d->setCloseConfirmed(true);
    // Each queued answer must have been used. A message that a test expected but that never
    // appeared is caught here.
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_frame.reset();
}

void FormsTest::bodyCheck_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("inserted");
    // Column 5 lies between the tag name and its closing bracket, which is where the attribute
    // goes in.
    QTest::newRow("body") << "<body>" << 5 << true;
    QTest::newRow("BODY") << "<BODY>" << 5 << true;
    QTest::newRow("outside a tag") << "<body>x" << 7 << false;
    // The name has to match as a whole; beginning with body is not enough.
    QTest::newRow("another tag") << "<bodyx>" << 6 << false;
    // Column -1 is no position but tells the test body to close the document first.
    QTest::newRow("no document") << "" << -1 << false;
}

void FormsTest::bodyCheck()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(bool, inserted);
    if (column < 0) {
        doc()->setCloseConfirmed(true);
        // The document sits in a subwindow of the area, and it is that parent which has to be
        // closed.
        doc()->parentWidget()->close();
        QVERIFY(!ActiveDocument());
    } else {
        doc()->cdm1->SetText(line);
        doc()->cdm1->SetCaretPos(0, column);
    }
    QWidget* dialog = openElementDialog("frmHW0");
    setText(dialog, "txttbg0", "#FFFFFF");
    // Queued before the click because the message appears while the click is still being handled.
    if (!inserted)
        m_dialogs->expectMessage(MsgAnswer::OK, "Place the cursor inside the <BODY> tag before you continue.");
    click(dialog, "Command3");
    if (inserted)
        QCOMPARE(text(), line.left(column) + " bgcolor=\"#FFFFFF\"" + line.mid(column));
    else if (ActiveDocument())
        QCOMPARE(text(), line);
}

void FormsTest::browseWritesPageAddress_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("page");   // saved as, under the test folder; empty: untitled
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("address"); // empty: the file's full path
    const QString page = "site/rides/timetable.html";
    QTest::newRow("Hyperlink") << "frmHW3" << "Toolbar2" << "txtActuallink" << page << "site/index.html"
                               << "../index.html";
    // An untitled document has no folder to be relative to, so the full path is expected.
    QTest::newRow("Hyperlink, untitled") << "frmHW3" << "Toolbar2" << "txtActuallink" << "" << "site/index.html" << "";
    QTest::newRow("Table background") << "frmHW5" << "Toolbar1" << "bgIm" << page << "site/img/bg.gif"
                                      << "../img/bg.gif";
    QTest::newRow("Layer background") << "frmHW9" << "Toolbar2" << "txtSourceImg" << page << "site/rides/img/bg.gif"
                                      << "img/bg.gif";
    QTest::newRow("Page Properties background") << "frmHW0" << "Toolbar2" << "txtSourceImg" << page
                                                << "site/img/bg.gif" << "../img/bg.gif";
    QTest::newRow("Page Properties tracing") << "frmHW0" << "Toolbar1" << "txtTRImg" << page << "site/rides/t.gif"
                                             << "t.gif";
    QTest::newRow("Flash") << "frmHW2" << "Toolbar1" << "txtFlash" << page << "site/media/intro.swf"
                           << "../media/intro.swf";
    // A # in a file name is written as %23, because in an address it would begin a fragment. The
    // blank in the folder name stays as it is.
    QTest::newRow("Sound") << "frmHW7" << "Toolbar1" << "Text16" << page << "site/sub dir/bell#2.wav"
                           << "../sub dir/bell%232.wav";
}

// Browse writes the address the page's markup needs; Cancel in the file dialog leaves it.
void FormsTest::browseWritesPageAddress()
{
    QFETCH(QString, page);
    QFETCH(QString, file);
    QFETCH(QString, address);
    // The page has to be on disk and loaded before the dialog is used, because its folder is the
    // base of the relative address.
    if (!page.isEmpty()) {
        QDir().mkpath(QFileInfo(m_dir.filePath(page)).path());
        writeFile(m_dir.filePath(page), "<p>");
        QVERIFY(doc()->loadFile(m_dir.filePath(page)));
    }
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, box);
    QWidget* form = openElementDialog(dialog);
    // Some of these boxes are combo boxes and others line edits, so the text is read according to
    // the type found.
    const auto boxText = [&] {
        QWidget* w = child(form, qPrintable(box));
        auto* combo = qobject_cast<QComboBox*>(w);
        return combo ? combo->currentText() : qobject_cast<QLineEdit*>(w)->text();
    };
    const QString expected = address.isEmpty() ? m_dir.filePath(file) : address;
    m_dialogs->expectOpenFile({m_dir.filePath(file)});
    click(form, qPrintable(button));
    QCOMPARE(boxText(), expected);
    // An empty list stands for Cancel. The box must keep the address written by the first click.
    m_dialogs->expectOpenFile({});
    click(form, qPrintable(button));
    QCOMPARE(boxText(), expected);
}

void FormsTest::loadImage2()
{
    const QString wide = m_dir.filePath("wide.png");
    writePicture(wide, QSize(200, 100), "png");
    QLabel preview;
    preview.setFixedSize(100, 100);
    // The return value 0 means success. The 200 by 100 picture is halved to fit the label and
    // keeps its proportions.
    QCOMPARE(vm::elementdialogs::LoadImage2(wide, &preview), 0);
    QCOMPARE(preview.pixmap().size(), QSize(100, 50));
    QVERIFY(preview.alignment() & Qt::AlignVCenter);

    const QString fake = m_dir.filePath("text.png");
    QFile f(fake);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // A failure gives a non-zero result and also clears the label, so the earlier picture does not
    // stay on view for a file that could not be read.
    QVERIFY(vm::elementdialogs::LoadImage2(fake, &preview) != 0);
    QVERIFY(preview.pixmap().isNull());
}

void FormsTest::pictureReadOnce_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png") << "png" << QSize(600, 300);
    QTest::newRow("turned jpeg") << "jpeg" << QSize(300, 600);
}

// The size and the preview come from one pass over the file: a large picture takes seconds
// to decode.
void FormsTest::pictureReadOnce()
{
    QFETCH(QString, format);
    const QString path = m_dir.filePath("noise." + format);
    if (format == "png") {
        QImage noise(600, 300, QImage::Format_RGB32);
        // Varied pixel values compress badly, which keeps the PNG large enough for a second pass
        // to stand out from small repeated reads. The formula is fixed, so each run writes the
        // same picture.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 253, (x + 3 * y) % 255));
        QVERIFY(noise.save(path, "png"));
    } else {
        // Stored as 600 by 300 with a quarter turn, so the size reported has to be 300 by 600.
        writeTurnedJpeg(path, QSize(600, 300));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    CountingBuffer device;
    device.setData(bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    const auto picture = vm::elementdialogs::readPicturePreview(&device, QSize(66, 66));
    QTEST(picture.size, "size");
    // The image equals its own size cut to the box only if neither side is larger than 66.
    QCOMPARE(picture.image.size().boundedTo(QSize(66, 66)), picture.image.size());
    // One pass plus some rereading of the header stays below one and a half times the file size;
    // two full passes come to about twice the size and fail.
    QVERIFY2(device.taken < bytes.size() * 3 / 2, qPrintable(QString("%1 of %2 bytes").arg(device.taken).arg(bytes.size())));
}

void FormsTest::imageBrowse_data()
{
    QTest::addColumn<QString>("document"); // saved as, under the test folder; empty: untitled
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("source"); // empty: the picture's full path
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("untitled") << "" << "a.png" << "" << "3" << "2";
    // The file holds 3 by 2 pixels with a quarter turn, so width and height are expected the other
    // way round.
    QTest::newRow("turned jpeg") << "" << "turned.jpg" << "" << "2" << "3";
    QTest::newRow("beside the page") << "site/index.html" << "site/a.png" << "a.png" << "3" << "2";
    QTest::newRow("below the page") << "site/index.html" << "site/img/a.png" << "img/a.png" << "3" << "2";
    QTest::newRow("beside its folder") << "site/index.html" << "pics/a.png" << "../pics/a.png" << "3" << "2";
    // Qt's TGA reader takes only 2.0 files; another handler claims this one's header.
    QTest::newRow("tga without footer") << "site/index.html" << "site/p.tga" << "p.tga" << "" << "";
    QTest::newRow("not a picture") << "" << "fake.png" << "" << "" << "";
}

void FormsTest::imageBrowse()
{
    QFETCH(QString, document);
    QFETCH(QString, picture);
    QFETCH(QString, source);
    const QString path = m_dir.filePath(picture);
    QDir().mkpath(QFileInfo(path).path());
    // The suffix decides what is written: a real PNG, a turned JPEG, a TGA without footer, or
    // plain text under a picture's name.
    if (picture.endsWith(u".png") && picture != u"fake.png")
        writePicture(path, QSize(3, 2), "png");
    else if (picture.endsWith(u".jpg"))
        writeTurnedJpeg(path, QSize(3, 2));
    else
        writeFile(path, picture.endsWith(u".tga") ? footerlessTga(QSize(40, 30)) : QByteArray("text"));
    if (!document.isEmpty()) {
        const QString page = m_dir.filePath(document);
        QDir().mkpath(QFileInfo(page).path());
        writeFile(page, "<p>");
        QVERIFY(doc()->loadFile(page));
    }

    QWidget* dialog = openElementDialog("frmHW1");
    // The boxes are filled beforehand to show what Browse replaces: the old width and height must
    // go, even when the new picture cannot be read, while the alternative text must stay.
    setText(dialog, "txtAltImg", "Rye loaf");
    setText(dialog, "txtWidth", "9");
    setText(dialog, "txtHight", "9");
    m_dialogs->expectOpenFile({path});
    QFETCH(QString, width);
    // An empty expected width marks the unreadable files: they bring a message and leave the
    // preview empty.
    if (width.isEmpty())
        m_dialogs->expectMessage(MsgAnswer::OK, QFileInfo(path).fileName() + " cannot be read");
    click(dialog, "Toolbar2");
    // The address is written even when the picture cannot be read.
    QCOMPARE(child<QLineEdit>(dialog, "txtSourceImg")->text(), source.isEmpty() ? path : source);
    QCOMPARE(child<QLineEdit>(dialog, "txtWidth")->text(), width);
    QTEST(child<QLineEdit>(dialog, "txtHight")->text(), "height");
    QCOMPARE(child<QLineEdit>(dialog, "txtBorderImg")->text(), "");
    QCOMPARE(child<QLineEdit>(dialog, "txtAltImg")->text(), "Rye loaf");
    QCOMPARE(child<QLabel>(dialog, "picMain")->pixmap().isNull(), width.isEmpty());
}

void FormsTest::imageFilterTypesAreReadable()
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    const QStringList parts = QString::fromLatin1(vm::elementdialogs::kImageFilter).split(u'|');
    // The filter alternates labels and patterns, separated by bars, so the patterns are at the odd
    // positions.
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        for (const QString& pattern : parts.at(i).split(u';')) {
            // Dropping the first two characters turns *.png into png. The all-files pattern leaves
            // a lone star, which names no format and is passed over.
            const QString suffix = pattern.mid(2);
            if (suffix != u'*')
                QVERIFY2(readable.contains(suffix.toLatin1()), qPrintable(pattern + " has no image reader"));
        }
    }
}

void FormsTest::hyperlinkHistoryAndCancel()
{
    QWidget* dialog = openElementDialog("frmHW3");
    auto* link = child<QComboBox>(dialog, "txtActuallink");
    // The first address is used twice to show that a repeated one is not listed again: three
    // inserts, two entries.
    for (const char* address : {"a.html", "b.html", "a.html"}) {
        link->setCurrentText(address);
        click(dialog, "Command1");
    }
    QCOMPARE(link->count(), 2);
    QCOMPARE(link->itemText(1), "b.html");
    click(dialog, "Command2");
    QVERIFY(!dialog->isVisible());
    // The same dialog object comes back after Cancel, with its history kept but the box emptied.
    QCOMPARE(openElementDialog("frmHW3"), dialog);
    QCOMPARE(link->count(), 2);
    QCOMPARE(link->currentText(), "");
}

void FormsTest::linkDialogsTakeSelection()
{
    doc()->cdm1->SetText("Top of page");
    doc()->cdm1->SetSel({0, 0, 0, 3});
    QWidget* link = openElementDialog("frmHW3");
    QCOMPARE(child<QComboBox>(link, "txtDesc")->currentText(), "Top");
    QWidget* anchor = openElementDialog("frmHW4");
    QCOMPARE(child<QLineEdit>(anchor, "txtAcc")->text(), "Top");
    // Only the anchor's name is changed. The selected text is wrapped, not replaced, so it keeps
    // its capital.
    setText(anchor, "txtAcc", "top");
    click(anchor, "Command1");
    QCOMPARE(text(), "<a name=\"top\">Top</a> of page");
    // The opening tag has 14 characters and the word 3, so the selection ends at column 17.
    QCOMPARE(doc()->cdm1->GetSel(false).EndColNo, 17); // before </a>
}

void FormsTest::tableCountsAndLineEnds()
{
    QWidget* dialog = openElementDialog("frmHW5");
    dialog->activateWindow();
    setText(dialog, "txtRows", "abc");
    m_dialogs->expectMessage(MsgAnswer::OK, "Rows and Cols must be whole numbers.");
    click(dialog, "Command3");
    // With one column, two million rows exceed the limit and are refused outright, while the 20000
    // rows below only bring a question.
    setText(dialog, "txtRows", "2000000");
    m_dialogs->expectMessage(MsgAnswer::OK, "A table of more than 1,000,000 cells cannot be inserted.");
    click(dialog, "Command3");
    setText(dialog, "txtRows", "20000");
    m_dialogs->expectMessage(MsgAnswer::No, "The table has 20000 cells. Insert it?");
    click(dialog, "Command3");
    // None of the three attempts, including the one answered with No, may have touched the
    // document.
    QCOMPARE(text(), "");

    // Blanks around a number are accepted, and one cell is inserted without a question.
    setText(dialog, "txtRows", " 1 ");
    click(dialog, "Command3");
    QCOMPARE(doc()->lineEnd(), "\n");
    QCOMPARE(text(), "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n  <TR>\n"
                     "     <TD>&nbsp;</TD>\n  </TR>\n</table>");
    // The whole table is one undo step.
    doc()->cdm1->Undo();
    QCOMPARE(text(), "");
}

void FormsTest::enterPressesInsert_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("Table") << "frmHW5" << "txtCols" << "1"
                           << "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n  <TR>\n"
                              "     <TD>&nbsp;</TD>\n  </TR>\n</table>";
    QTest::newRow("List") << "frmBullet" << "text2" << "1" << "<ul>\n<li>item1</li>\n</ul>\n";
    QTest::newRow("Named Anchor") << "frmHW4" << "txtAcc" << "top" << "<a name=\"top\"></a>";
}

void FormsTest::enterPressesInsert()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, inserted);
    QWidget* dialog = openElementDialog(form);
    auto* box = child<QLineEdit>(dialog, qPrintable(field));
    box->setText(value);
    // Return is sent to the box, not to the button, so the dialog itself has to pass it on to
    // Insert. Comparing the full text also shows that the insert ran just once.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(text(), inserted);
}

void FormsTest::defaultColourEmptiesBox()
{
    QWidget* dialog = openElementDialog("frmHW5");
    QList<QWidget*> pickers;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // The picker is recognised by its class name at run time, so its type need not be known
        // here.
        if (QByteArray(w->metaObject()->className()).contains("ColorPicker"))
            pickers << w;
    }
    QCOMPARE(pickers.size(), 1);
    setText(dialog, "txttbg0", "FF0000");
    click(dialog, "lbltbg0"); // a text that is no colour is handed over harmlessly
    QVERIFY(pickers[0]->property("ShowColor").toBool());
    // Stands in for the user's choice by calling the picker's member by name. The number 255 is
    // pure red, since red is the low byte.
    QMetaObject::invokeMethod(pickers[0], "ColorSelect", Q_ARG(qint32, 255), Q_ARG(QString, "#FF0000"));
    QCOMPARE(child<QLineEdit>(dialog, "txttbg0")->text(), "#FF0000");
    QVERIFY(!pickers[0]->property("ShowColor").toBool());
    click(dialog, "lbltbg0");
    // The default colour leaves the box empty although its text is passed along, so the number
    // decides, not the text. The cast is needed because the value is beyond the positive range of
    // qint32.
    QMetaObject::invokeMethod(pickers[0], "ColorSelect", Q_ARG(qint32, qint32(0x8000000F)), Q_ARG(QString, "#000080"));
    QCOMPARE(child<QLineEdit>(dialog, "txttbg0")->text(), "");
}

void FormsTest::rulePreviewFollowsOptions()
{
    QWidget* dialog = openElementDialog("frmHW6");
    auto* preview = child<vm::elementdialogs::RulePreview>(dialog, "picRule");
    // Kept as the yardstick: the later checks compare with this width and right edge, not with
    // fixed pixel numbers.
    const QRect full = preview->shape().box;
    QVERIFY(full.width() > 0);
    QVERIFY(preview->shape().fill.isValid()); // solid at first
    setText(dialog, "Text9", "50");
    child<QComboBox>(dialog, "Combo3")->setCurrentText("right");
    child<QCheckBox>(dialog, "Check14")->setChecked(false);
    const vm::elementdialogs::RuleShape shape = preview->shape();
    QCOMPARE(shape.box.width(), full.width() / 2);
    QCOMPARE(shape.box.right(), full.right());
    // With the box unticked the rule is shaded, which the shape reports as an invalid fill. The
    // colour set next makes it a filled rule again.
    QVERIFY(!shape.fill.isValid());
    setText(dialog, "txttbg", "#0000FF");
    QCOMPARE(preview->shape().fill, QColor(0, 0, 255));
    dialog->close();
}

void FormsTest::calendarKeepsItsWidth()
{
    QWidget* dialog = openElementDialog("frmKalendar");
    auto* calendar = child<QCalendarWidget>(dialog, "MonthView1");
    // The narrow layout, the wide one with the date list, and back.
    for (const char* format : {"mnuform4", "mnuform1", "mnuform4"}) {
        child<QAction>(dialog, format)->trigger();
        // A layout normally applies a change later, from the event loop. Forcing it here makes the
        // width that is checked the new one.
        dialog->layout()->activate();
        QVERIFY2(calendar->width() >= calendar->minimumSizeHint().width(), format); // weekday headers uncut
    }
    dialog->close();
}

void FormsTest::colourDialogAnswer_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<std::optional<QColor>>("answer");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QColor>("swatch");
    // An empty optional plays the part of Cancel in the colour dialog.
    const std::optional<QColor> cancel;
    QTest::newRow("rule, cancel") << "frmHW6" << cancel << "#00FF00" << QColor(0, 255, 0);
    QTest::newRow("marquee, cancel") << "frmHW8" << cancel << "#00FF00" << QColor(0, 255, 0);
    QTest::newRow("rule, chosen") << "frmHW6" << std::optional<QColor>(QColor(0x12, 0x34, 0x56)) << "#123456"
                                  << QColor(0x12, 0x34, 0x56);
    QTest::newRow("marquee, chosen") << "frmHW8" << std::optional<QColor>(QColor(0x12, 0x34, 0x56)) << "#123456"
                                     << QColor(0x12, 0x34, 0x56);
}

void FormsTest::colourDialogAnswer()
{
    QFETCH(QString, form);
    QFETCH(std::optional<QColor>, answer);
    QWidget* dialog = openElementDialog(form);
    // Typed before the colour dialog opens, so a cancelled choice has something to keep. The
    // swatch has to show this colour as well.
    setText(dialog, "txttbg", "#00FF00");
    m_dialogs->expectColor(answer);
    click(dialog, "lbltbg");
    QTEST(child<QLineEdit>(dialog, "txttbg")->text(), "box");
    QTEST(child<vm::elementdialogs::ColourSwatch>(dialog, "lbltbg")->colour(), "swatch");
    dialog->close();
}

void FormsTest::listBlockStaysSelected()
{
    doc()->cdm1->SetText("first\nafter");
    doc()->cdm1->SetCaretPos(1, 0);
    QWidget* dialog = openElementDialog("frmNumber");
    setText(dialog, "text2", "2");
    click(dialog, "Command1");
    const QString block = "<ol type=\"1\">\n<li>item1</li>\n<li>item2</li>\n</ol>\n";
    QCOMPARE(text(), "first\n" + block + "after");
    const EditorRange sel = doc()->cdm1->GetSel(false);
    QCOMPARE(vm::test::selectionText(*doc()->cdm1), block);
    QCOMPARE(sel.EndLineNo, 5);
    QCOMPARE(sel.EndColNo, 0); // the block's end, not inside "after"
    // The highlight belongs on the block's first line, not on the line where the selection ends.
    QCOMPARE(doc()->cdm1->HighlightedLine(), 1);
    doc()->cdm1->Undo();
    QCOMPARE(text(), "first\nafter");

    QWidget* bullets = openElementDialog("frmBullet");
    setText(bullets, "text2", "many");
    m_dialogs->expectMessage(MsgAnswer::OK, "Number of items must be a whole number.");
    click(bullets, "Command1");
    QCOMPARE(text(), "first\nafter");
}

void FormsTest::classificationModes()
{
    QWidget* dialog = openElementDialog("frmcontentlist", "meta");
    // Opens with an entry already filled in. Command2 then leaves without inserting, as the next
    // text check shows.
    QCOMPARE(child<QLineEdit>(dialog, "Text1")->text(), "Advertising and Marketing");
    click(dialog, "Command2");
    // In this mode the bare text is inserted; in the meta mode the same entry is wrapped in a
    // complete classification tag.
    dialog = openElementDialog("frmcontentlist", "value");
    setText(dialog, "Text1", "Science");
    click(dialog, "Command1");
    QCOMPARE(text(), "Science");
    dialog = openElementDialog("frmcontentlist", "meta");
    setText(dialog, "Text1", "Science");
    click(dialog, "Command1");
    QCOMPARE(text(), "Science<meta name=\"classification\" content=\"Science\">");
}

void FormsTest::pipette()
{
    QWidget* offscreen = openElementDialog("frmKolor");
    // This part relies on the test display offering no screen sampling; the pipette is then
    // disabled and the tool tip says why.
    QVERIFY(!child(offscreen, "picScreenColor")->isEnabled());
    QCOMPARE(child(offscreen, "Check1")->toolTip(), "Screen sampling is not available on this display.");
    offscreen->close();
    // Runs outstanding deferred deletions now, so a dialog that deletes itself on closing is gone
    // before the form is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reports red for any point, so the result does not depend on what the screen shows.
    struct Red : vm::ScreenSampler {
        bool available() const override { return true; }
        std::optional<QColor> pixelAt(const QPoint&) const override { return QColor(255, 0, 0); }
    } red;
    // Only a pointer to a local object is handed over. It has to be set before the dialog opens
    // and taken back before this function ends.
    vm::setScreenSampler(&red);
    QWidget* dialog = openElementDialog("frmKolor");
    QLabel* pipette = child<QLabel>(dialog, "picScreenColor");
    const QImage drawn = pipette->pixmap().toImage();
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn, vm::elementdialogs::pipetteIcon().pixmap(24).toImage());
    // The pipette must have its own drawing, not the style's standard arrow.
    QVERIFY(drawn != dialog->style()->standardIcon(QStyle::SP_ArrowUp).pixmap(24).toImage());
    QVERIFY(pipette->isEnabled());
    // The frame is maximized before the press and made normal during sampling. That it is
    // maximized again after the release shows that the state is remembered at the press and put
    // back.
    m_frame->widget.setWindowState(Qt::WindowMaximized);
    QTest::mousePress(pipette, Qt::LeftButton);
    m_frame->widget.setWindowState(Qt::WindowNoState); // changed meanwhile
    // Sampling runs on a timer; a busy machine may need longer than a few ticks.
    QTRY_COMPARE(child<QLineEdit>(dialog, "lblHex")->text(), QStringLiteral("#FF0000"));
    QTest::mouseRelease(pipette, Qt::LeftButton);
    // Taken away only after the release, because until then the sampling timer may still ask for a
    // pixel. The colour already found must remain.
    vm::setScreenSampler(nullptr);
    QCOMPARE(child<QLineEdit>(dialog, "lblHex")->text(), "#FF0000");
    QVERIFY(m_frame->widget.windowState() & Qt::WindowMaximized);
    click(dialog, "Command1");
    QCOMPARE(text(), "#FF0000");
    dialog->close();
}

QTEST_MAIN(FormsTest)
#include "tst_forms.moc"
