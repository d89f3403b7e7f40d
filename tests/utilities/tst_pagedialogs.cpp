#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmpagedlg.h"
#include "utilities/frmprncode.h"
#include "utilities/frmprntpreview.h"
#include "platform/text/pagedocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace vm;

namespace {
QString stored(const QString& name)
{
    return GetRegSetting(reg::App, reg::SectionPageSetup, name, QStringLiteral("<none>")).toString();
}

// Puts known margins and paper into the shared settings, which keep what an earlier dialog wrote.
// 1440 twips are 1.00 inch or 2.54 cm, and 11906 by 16837 twips are 210 by 297 mm, so the dialogs
// built afterwards show A4.
void setA4InchMargins()
{
    PageSettings& s = pageSettings();
    s.PageMarginLeft = s.PageMarginTop = s.PageMarginRight = s.PageMarginBottom = 1440;
    s.PaperWidth = 11906;
    s.PaperHeight = 16837;
    s.PaperSizeIndex = 0;
}
}

// Qt Test runs each private slot as a test and calls a slot ending in _data first to fill the
// table of rows for the test of the same name. A new test must therefore be declared under private
// slots, or it does not run.
class PageDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Fixes the decimal point for the whole run: the expected texts such as "2.54" and the refusal
    // of "1,5" depend on it, whatever the machine's own locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();
    void opensInStoredUnit_data();
    void opensInStoredUnit();
    void defaultStores_data();
    void defaultStores();
    void defaultCancelledStoresNothing();
    void okAppliesAndStoresPageNumber();
    void unitSwitchDiscardsTyping();
    void invalidBoxDisablesSilently_data();
    void invalidBoxDisablesSilently();
    void paperDetectedOnLeavingBox_data();
    void paperDetectedOnLeavingBox();
    void previewNavigation();
    void previewZoomAndClicks();
    void previewZoomKeepsScrolledPosition();
    void previewNarrowMenuRunsButtons();
    void previewOpensWideEnoughForItsButtons();
    void printCodeStartsFresh();
    void previewPrintOutcome();

private:
    // Holds the home of the running test or row. It is replaced in init(), so paths taken from it
    // must not be kept from one test to the next.
    std::unique_ptr<test::TestHome> m_home;
};

// Qt Test calls this before every test and again before every data row, so a value stored by one
// row is not seen by the next.
void PageDialogsTest::init()
{
    m_home.reset(); // the old home restores the environment it found
    m_home = std::make_unique<test::TestHome>();
    setA4InchMargins();
}

// The first row leaves the unit unset instead of storing an empty text. The margin of 1440 twips
// reads 1440 / 567 = 2.54 in centimetres and 1440 / 1440 = 1.00 in inches.
void PageDialogsTest::opensInStoredUnit_data()
{
    QTest::addColumn<QString>("meas");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("unitLabel");
    QTest::newRow("nothing stored: cm") << "" << "2.54" << "cm";
    QTest::newRow("inches") << "1" << "1.00" << "inch";
    QTest::newRow("not a number: cm") << "x" << "2.54" << "cm";
}

void PageDialogsTest::opensInStoredUnit()
{
    QFETCH(QString, meas);
    QFETCH(QString, left);
    QFETCH(QString, unitLabel);
    if (!meas.isEmpty())
        SaveRegSetting(reg::App, reg::SectionPageSetup, reg::Measure, meas);
    // The dialog is built after the unit has been stored, since the test expects it to open in
    // that unit. The empty callback means this test does not care when settings are applied.
    frmPageDlg dlg({});
    QCOMPARE(dlg.box(frmPageDlg::Left)->text(), left);
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lblMeasurement_0"))->text(), unitLabel);
    QCOMPARE(dlg.paperList()->currentText(), QStringLiteral("A4"));
    QVERIFY(dlg.pageNumberBox()->isChecked());
    QVERIFY(dlg.okButton()->isEnabled());
}

// A custom size is stored in twips: 20.00 cm * 567 = 11340 and 30.00 cm * 567 = 17010. A named
// paper stores 0 for both sides, and its empty width and height tell the test to leave the boxes
// alone.
void PageDialogsTest::defaultStores_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("pgsir");
    QTest::addColumn<QString>("pgduz");
    QTest::newRow("custom in twips") << "Custom" << "20.00" << "30.00" << "11340" << "17010";
    QTest::newRow("named paper") << "Letter" << "" << "" << "0" << "0";
}

void PageDialogsTest::defaultStores()
{
    QFETCH(QString, paper);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, pgsir);
    QFETCH(QString, pgduz);
    int applied = 0;
    frmPageDlg dlg([&] { ++applied; });
    const int index = dlg.paperList()->findText(paper);
    dlg.paperList()->setCurrentIndex(index);
    // QComboBox sends activated only when a user picks an entry, not on setCurrentIndex(), so the
    // test sends it by hand to run the dialog's reaction to a choice.
    emit dlg.paperList()->activated(index);
    if (!width.isEmpty()) {
        dlg.box(frmPageDlg::Width)->setText(width);
        dlg.box(frmPageDlg::Height)->setText(height);
    }
    dlg.box(frmPageDlg::Left)->setText(QStringLiteral("2.5"));
    dlg.pageNumberBox()->setChecked(false);
    test::ScriptedDialogs dialogs;
    // The answer has to be queued before the click, because click() returns only after the message
    // box has been dealt with.
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("Save as default print settings?"));
    dlg.defaultButton()->click();
    QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Page Settings"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(applied, 1);
    QCOMPARE(stored(reg::Measure), QStringLiteral("0"));
    // The paper goes into storage as its index in the list, so changing the order of the list
    // changes what an already stored number selects.
    QCOMPARE(stored(reg::PageSize), QString::number(index));
    QCOMPARE(stored(reg::PageWidth), pgsir);
    QCOMPARE(stored(reg::PageLength), pgduz);
    // Margins are stored as the text in the box, not in twips: the typed "2.5" stays as it is, and
    // the untouched right margin keeps the "2.54" the dialog wrote there.
    QCOMPARE(stored(reg::MarginLeft), QStringLiteral("2.5"));
    QCOMPARE(stored(reg::MarginRight), QStringLiteral("2.54"));
    QCOMPARE(stored(reg::PageNumbering), QStringLiteral("0"));
    QCOMPARE(pageSettings().PageMarginLeft, 1418); // 2.5 cm, half to even
    QCOMPARE(pageSettings().PaperSizeIndex, qint16(index));
}

// Cancelling the question must leave all three places alone: the callback is not called, nothing
// is written to storage and the shared margin is still 1440.
void PageDialogsTest::defaultCancelledStoresNothing()
{
    int applied = 0;
    frmPageDlg dlg([&] { ++applied; });
    dlg.box(frmPageDlg::Left)->setText(QStringLiteral("3"));
    test::ScriptedDialogs dialogs;
    dialogs.expectMessage(MsgAnswer::Cancel, QStringLiteral("Save as default"));
    dlg.defaultButton()->click();
    QCOMPARE(applied, 0);
    // Rejected is also the result of a dialog that has not been finished, so this shows that the
    // dialog was not accepted, not that it closed.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(stored(reg::MarginLeft), QStringLiteral("<none>"));
    QCOMPARE(stored(reg::Measure), QStringLiteral("<none>"));
    QCOMPARE(pageSettings().PageMarginLeft, 1440);
}

// OK applies the values to the running program but stores the page number choice alone; the
// margins reach storage through the default button. 1.5 cm * 567 = 850.5, which rounds half to
// even and gives 850.
void PageDialogsTest::okAppliesAndStoresPageNumber()
{
    int applied = 0;
    frmPageDlg dlg([&] { ++applied; });
    dlg.box(frmPageDlg::Top)->setText(QStringLiteral("1,5")); // the other locale's separator
    QVERIFY(!dlg.okButton()->isEnabled());
    dlg.box(frmPageDlg::Top)->setText(QStringLiteral("1.5"));
    QVERIFY(dlg.okButton()->isEnabled());
    dlg.okButton()->click();
    QCOMPARE(applied, 1);
    QCOMPARE(pageSettings().PageMarginTop, 850);
    QCOMPARE(stored(reg::PageNumbering), QStringLiteral("1"));
    QCOMPARE(stored(reg::MarginTop), QStringLiteral("<none>"));
}

// Switching the unit fills the boxes again from the shared settings, so the unsaved "7" gives way
// to 1440 / 1440 = 1.00. The width becomes 11906 / 1440 = 8.27, and the paper is still recognised
// as A4.
void PageDialogsTest::unitSwitchDiscardsTyping()
{
    frmPageDlg dlg({});
    dlg.box(frmPageDlg::Left)->setText(QStringLiteral("7"));
    dlg.unitButton(1)->click();
    QCOMPARE(pageSettings().MeasureUnit, qint16(1));
    QCOMPARE(dlg.box(frmPageDlg::Left)->text(), QStringLiteral("1.00"));
    QCOMPARE(dlg.box(frmPageDlg::Width)->text(), QStringLiteral("8.27"));
    QCOMPARE(dlg.paperList()->currentText(), QStringLiteral("A4"));
}

// Two kinds of bad input: text that gives no usable number gets a red frame and a tool tip, while
// a readable number that does not fit, or an empty box, only disables the buttons.
void PageDialogsTest::invalidBoxDisablesSilently_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("redFrame");
    QTest::newRow("not a number") << int(frmPageDlg::Left) << "abc" << true;
    QTest::newRow("overflow") << int(frmPageDlg::Width) << "1e12" << true;
    QTest::newRow("empty margin") << int(frmPageDlg::Bottom) << "" << false;
    QTest::newRow("negative") << int(frmPageDlg::Right) << "-1" << false;
    QTest::newRow("too wide") << int(frmPageDlg::Width) << "28.90" << false;
}

void PageDialogsTest::invalidBoxDisablesSilently()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(bool, redFrame);
    test::ScriptedDialogs dialogs; // any message box would fail the test
    frmPageDlg dlg({});
    QLineEdit* edit = dlg.box(frmPageDlg::Box(box));
    // The dialog's own text is kept so that the second half can show that the error state clears
    // completely once the box is valid again.
    const QString original = edit->text();
    edit->setText(text);
    QVERIFY(!dlg.okButton()->isEnabled());
    QVERIFY(!dlg.defaultButton()->isEnabled());
    QCOMPARE(!edit->toolTip().isEmpty(), redFrame);
    QCOMPARE(edit->styleSheet().contains(QLatin1String("red")), redFrame);
    QCOMPARE(dialogs.requests().size(), 0);
    edit->setText(original);
    QVERIFY(dlg.okButton()->isEnabled());
    QVERIFY(edit->toolTip().isEmpty());
}

// Both rows pick A5 and leave the width box unchanged. The boxes hold two decimals, and 0.01 inch
// is 14.4 twips against 5.67 twips for 0.01 cm, so a size read back from inches is the coarser
// one.
void PageDialogsTest::paperDetectedOnLeavingBox_data()
{
    QTest::addColumn<QString>("meas");
    QTest::addColumn<QString>("after");
    QTest::newRow("A5 in inches reads back as custom") << "1" << "Custom";
    QTest::newRow("A5 in cm stays") << "0" << "A5";
}

void PageDialogsTest::paperDetectedOnLeavingBox()
{
    QFETCH(QString, meas);
    QFETCH(QString, after);
    SaveRegSetting(reg::App, reg::SectionPageSetup, reg::Measure, meas);
    frmPageDlg dlg({});
    const int a5 = dlg.paperList()->findText(QStringLiteral("A5"));
    dlg.paperList()->setCurrentIndex(a5);
    emit dlg.paperList()->activated(a5);
    // Stands for the user leaving the box: setText() and a choice in the list do not send
    // editingFinished by themselves.
    emit dlg.box(frmPageDlg::Width)->editingFinished();
    QCOMPARE(dlg.paperList()->currentText(), after);
}

// Walks from the first page to the last in two-page mode and checks that title, page list, buttons
// and both page boxes agree after each step.
void PageDialogsTest::previewNavigation()
{
    PageDocument doc;
    doc.setText(QStringLiteral("line\n").repeated(500));
    const int count = doc.pageCount();
    QVERIFY(count >= 5);
    frmPrntPreview preview(doc);
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.windowTitle(), QStringLiteral("Print Preview - Page 1 of %1").arg(count));
    QCOMPARE(preview.pageList()->count(), count);
    QVERIFY(!preview.button("btnPrevious")->isEnabled());
    preview.button("btnPages")->click();
    QVERIFY(preview.twoPageMode());
    QVERIFY(preview.pageBox(1)->isVisible());
    QCOMPARE(preview.pageBox(1)->page(), 2);
    // Next moves on by one page even with two shown, so the pair 1 and 2 becomes 2 and 3, not 3
    // and 4.
    preview.button("btnNext")->click();
    QCOMPARE(preview.pageBox(0)->page(), 2);
    QCOMPARE(preview.pageBox(1)->page(), 3);
    QCOMPARE(preview.pageList()->currentIndex(), 1);
    // The list counts from 0 and pages from 1, so index count - 1 is the last page. The list's
    // current index is not changed here, so the page has to come from the signal's argument.
    emit preview.pageList()->activated(count - 1);
    QCOMPARE(preview.previewPage(), count);
    QVERIFY(!preview.button("btnNext")->isEnabled());
    // Page 0 stands for an empty box, as there is no page to the right of the last one.
    QCOMPARE(preview.pageBox(1)->page(), 0);
    // A click on the empty right page does nothing.
    QTest::mouseClick(preview.pageBox(1), Qt::LeftButton);
    QCOMPARE(preview.previewPage(), count);
    QCOMPARE(preview.zoomLevel(), 0);
}

// Zoom level 0 fits the page to the window. Plain clicks go from 0 to 1, to 2 and back to 1, and a
// shift-click leads from 1 back to 0. The inner block ends the preview's life, so that the
// document's own zoom factor can be checked afterwards.
void PageDialogsTest::previewZoomAndClicks()
{
    PageDocument doc;
    doc.setText(QStringLiteral("line\n").repeated(300));
    doc.setZoomFactor(63);
    {
        frmPrntPreview preview(doc);
        preview.resize(800, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.button("btnPages")->click();
        // A shift-click on the right page changes nothing; a plain one zooms on it.
        QTest::mouseClick(preview.pageBox(1), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(preview.previewPage(), 1);
        QTest::mouseClick(preview.pageBox(1), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(preview.previewPage(), 2);
        QCOMPARE(preview.zoomLevel(), 1);
        // Zoomed in, one page is shown at a time: the clicked page 2 takes the left box, and the
        // two-page button is disabled until the view is back at fit.
        QVERIFY(!preview.pageBox(1)->isVisible());
        QVERIFY(preview.verticalBar()->isVisible());
        QVERIFY(!preview.button("btnPages")->isEnabled());
        QTest::mouseClick(preview.pageBox(0), Qt::LeftButton);
        QCOMPARE(preview.zoomLevel(), 2);
        QTest::mouseClick(preview.pageBox(0), Qt::LeftButton);
        QCOMPARE(preview.zoomLevel(), 1);
        QTest::mouseClick(preview.pageBox(0), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(preview.zoomLevel(), 0);
        preview.button("btnZoomOut")->click(); // disabled: nothing happens
        QCOMPARE(preview.zoomLevel(), 0);
        QVERIFY(preview.pageBox(1)->isVisible()); // back at fit, two pages again
        // A window too small for a readable page draws nothing.
        preview.resize(120, 90);
        // Lets the event loop carry the new window size through to the page box before it is
        // painted; painted earlier, it could still have its old size.
        QTest::qWait(50);
        preview.pageBox(0)->repaint();
        QCOMPARE(preview.pageBox(0)->lastZoom(), 0);
        // Changed while the preview is alive, so that the check after the block proves the preview
        // puts back the 63 it found.
        doc.setZoomFactor(10);
    }
    QCOMPARE(doc.zoomFactor(), 63);
}

// The scroll position must survive zooming in both directions: the bar keeps its value of 60, and
// the page box stays where it was.
void PageDialogsTest::previewZoomKeepsScrolledPosition()
{
    PageDocument doc;
    doc.setText(QStringLiteral("line\n").repeated(100));
    frmPrntPreview preview(doc);
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.button("btnZoomIn")->click();
    // A scroll bar limits its value to its maximum, so with less room than this, setValue(60)
    // would stop short and the later comparisons would mean nothing.
    QVERIFY(preview.verticalBar()->maximum() > 60);
    preview.verticalBar()->setValue(60);
    const int top = preview.pageBox(0)->y();
    preview.button("btnZoomIn")->click();
    QCOMPARE(preview.verticalBar()->value(), 60);
    QCOMPARE(preview.pageBox(0)->y(), top);
    preview.button("btnZoomOut")->click();
    QCOMPARE(preview.zoomLevel(), 1);
    QCOMPARE(preview.verticalBar()->value(), 60);
}

// In a window too narrow for its toolbar, the folded buttons must stay usable by Tab, by their Alt
// letters and through the menu of the extension button.
void PageDialogsTest::previewNarrowMenuRunsButtons()
{
    PageDocument doc;
    doc.setText(QStringLiteral("line\n").repeated(300));
    frmPrntPreview preview(doc);
    preview.resize(150, 400);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The toolbar folds its buttons as events are handled after the window is shown, so this is
    // tried repeatedly instead of once. The extension button is found by the name Qt gives it.
    QTRY_VERIFY(!preview.button("btnClose")->isVisible());
    auto* more = preview.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(more && more->isVisible() && more->menu());
    QTRY_VERIFY(more->isEnabled());
    // Tab goes on from the last button shown to the » button.
    preview.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    preview.button("btnPrint")->setFocus(Qt::TabFocusReason);
    // At most two Tab presses are sent, and none once the extension button has the focus, so a
    // broken tab order ends in a failed comparison and not in an endless loop.
    for (int i = 0; i < 2 && QApplication::focusWidget() != more; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), more);
    // A folded button's letter still clicks it.
    QVERIFY(!preview.button("btnZoomIn")->isVisible());
    const int level = preview.zoomLevel();
    QTest::keyClick(more, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(preview.zoomLevel(), level + 1);
    QTest::keyClick(more, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(preview.zoomLevel(), level);
    QMenu* menu = more->menu();
    menu->popup(QPoint());
    // Looks an entry up by its exact text, with the & of its letter, among the actions the menu
    // holds at that moment. It is called again after each opening, so no pointer from an earlier
    // one is relied on.
    const auto entry = [menu](const char* text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(text))
                return a;
        return nullptr;
    };
    // The buttons that do not fit, as they stand; the page list as its pages.
    QAction* previous = entry("Pre&vious");
    QVERIFY(previous && !previous->isEnabled());
    QAction* page = entry("Page");
    QVERIFY(page && page->menu());
    page->menu()->actions().at(1)->trigger();
    QCOMPARE(preview.previewPage(), 2);
    QCOMPARE(preview.pageList()->currentIndex(), 1);
    menu->hide();
    // The menu is closed and opened again because its entries are expected to show the buttons'
    // state at opening: on page 2, Previous is now enabled.
    menu->popup(QPoint());
    QVERIFY(entry("Pre&vious")->isEnabled());
    entry("&Close")->trigger();
    menu->hide();
    QVERIFY(!preview.isVisible());
    QCOMPARE(preview.result(), int(QDialog::Rejected));
}

// The window must open wider than usual when the captions need it, with no button folded away.
void PageDialogsTest::previewOpensWideEnoughForItsButtons()
{
    // Captions wider than the window's usual width.
    const QFont font = QApplication::font();
    QFont large = font;
    large.setPointSizeF(font.pointSizeF() * 2);
    QApplication::setFont(large);
    PageDocument doc;
    doc.setText(QStringLiteral("line\n"));
    frmPrntPreview preview(doc);
    // The normal font is put back before the first check, since a failing QVERIFY leaves the
    // function at once and would pass the large font on to later tests.
    QApplication::setFont(font);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The usual width of 9990 twips in pixels, which is 666 at 96 dots per inch.
    QVERIFY(preview.width() > 9990 * preview.logicalDpiX() / 1440);
    for (QPushButton* button : preview.findChildren<QPushButton*>())
        QVERIFY2(button->isVisible(), qPrintable(button->text()));
}

// The second round expects the starting value 93 again, so the choices made in the first dialog
// must not live on in the next one.
void PageDialogsTest::printCodeStartsFresh()
{
    for (int round = 0; round < 2; ++round) {
        frmPrnCode dlg(nullptr);
        QCOMPARE(printCodeFlags(dlg.options(), false), 93);
        dlg.formatBox(3)->setChecked(true);
        dlg.borderButton(3)->setChecked(true);
        QCOMPARE(printCodeFlags(dlg.options(), true), 573);
    }
}

// Runs the same preview through a cancelled, a failed and a successful print. The printer is the
// one the whole program shares, so its format and file name stay set between the clicks.
void PageDialogsTest::previewPrintOutcome()
{
    PageDocument doc;
    doc.setText(QStringLiteral("line\n").repeated(200));
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    test::ScriptedDialogs dialogs;
    frmPrntPreview preview(doc);
    preview.show();
    // Cancel and failure keep the preview open; success closes it.
    dialogs.expectPrint(false);
    preview.button("btnPrint")->click();
    QVERIFY(preview.isVisible());
    // The folder "missing" is not created, which makes the accepted print fail and brings up the
    // queued message.
    printer.setOutputFileName(m_home->path() + QStringLiteral("/missing/out.pdf"));
    dialogs.expectPrint(true);
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("does not exist"));
    preview.button("btnPrint")->click();
    QVERIFY(preview.isVisible());
    printer.setOutputFileName(m_home->path() + QStringLiteral("/out.pdf"));
    dialogs.expectPrint(true);
    preview.button("btnPrint")->click();
    QVERIFY(!preview.isVisible());
    QCOMPARE(preview.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(m_home->path() + QStringLiteral("/out.pdf")).size() > 0);
    // An answer left in the queue would mean that an expected dialog did not open.
    QCOMPARE(dialogs.pending(), 0);
}

// The class is declared in a .cpp file, so the code moc generates for it has to be included below,
// after the class.
QTEST_MAIN(PageDialogsTest)
#include "tst_pagedialogs.moc"
