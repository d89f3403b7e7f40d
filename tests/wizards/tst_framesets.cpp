/*
 * Checks the frameset wizard from its markup up to the dialog. Numbers 1 to 15 select a layout:
 * framesetLayoutText gives the frameset markup, framesetDocumentText wraps that in a page, and
 * framesetBarsForLayout lists the bars the preview shows for it. InsertFramesetDocument leaves its
 * result in the shared FramesetMarkup, which outlives a call, so the order of calls in that test
 * matters. The dialog test needs a window that can take the keyboard focus.
 */
#include "wizards/framesets/framesets.h"
#include "wizards/framesets/frmframes.h"

#include <QListWidget>

#include <QtTest>

namespace {

// Starts with a blank because open() puts it straight after the sizes.
const char* const kOpen = " frameborder=\"NO\" border=\"0\" framespacing=\"0\">";

// The last line gets a CR LF too, so more markup can follow a layout text directly.
QString lines(std::initializer_list<QString> list)
{
    QString text;
    for (const QString& line : list)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString open(const char* indent, const char* sizes)
{
    return QString::fromLatin1(indent) + QStringLiteral("<frameset ") + QString::fromLatin1(sizes)
        + QString::fromLatin1(kOpen);
}

} // namespace

class TestFramesets : public QObject
{
    Q_OBJECT

private slots:
    void layoutTexts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("expected");
        // main2 and main4 hold the same frame, indented by two and four blanks; the digit in
        // close0 and close2 is the indent as well.
        const QString main2 = QStringLiteral("  <frame src=\"main.htm\" name=\"mainFrame\">");
        const QString main4 = QStringLiteral("  ") + main2;
        const QString close0 = QStringLiteral("</frameset>");
        const QString close2 = QStringLiteral("  </frameset>");
        // Builds a frame that cannot be scrolled or resized. The side fills both places of %1:
        // left gives left.htm and leftFrame. Some layouts have a blank before the closing bracket,
        // which the last argument supplies.
        auto fixed = [](const char* indent, const char* side, const char* end = ">") {
            return QString::fromLatin1(indent)
                + QStringLiteral("<frame src=\"%1.htm\" name=\"%1Frame\" scrolling=\"NO\" noresize%2")
                      .arg(QLatin1String(side), QLatin1String(end));
        };
        QTest::newRow("1") << 1 << lines({open("", "rows=\"*,80\""), main2, fixed("  ", "bottom"), close0});
        QTest::newRow("2") << 2
                           << lines({open("", "rows=\"*,80\" cols=\"*\""), open("  ", "cols=\"80,*\""),
                                     fixed("    ", "left"), main4, close2, fixed("  ", "bottom", " >"), close0});
        QTest::newRow("3") << 3
                           << lines({open("", "rows=\"*,80\" cols=\"*\""), open("  ", "cols=\"*,80\""), main4,
                                     fixed("    ", "right"), close2, fixed("  ", "bottom", " >"), close0});
        QTest::newRow("4") << 4 << lines({open("", "cols=\"80,*\""), fixed("  ", "left"), main2, close0});
        QTest::newRow("5") << 5
                           << lines({open("", "rows=\"*\" cols=\"80,*\""), fixed("  ", "left"),
                                     open("  ", "rows=\"*,80\""), main4, fixed("    ", "bottom"), close2, close0});
        QTest::newRow("6") << 6
                           << lines({open("", "rows=\"*\" cols=\"80,*\""), fixed("  ", "left"),
                                     open("  ", "rows=\"80,*\""), fixed("    ", "top"), main4, close2, close0});
        QTest::newRow("7") << 7 << lines({open("", "cols=\"*,80\""), main2, fixed("  ", "right"), close0});
        QTest::newRow("8") << 8
                           << lines({open("", "cols=\"*,80\""), open("  ", "rows=\"*,80\""), main4,
                                     fixed("    ", "bottom"), close2, fixed("  ", "right"), close0});
        // The nested lines have no indent in this layout, so main2 loses its two blanks through
        // mid(2).
        QTest::newRow("9") << 9
                           << lines({open("", "cols=\"*,80\""), open("", "rows=\"80,*\""), fixed("", "top"),
                                     main2.mid(2), close0, fixed("", "right", " >"), close0});
        QTest::newRow("10") << 10 << lines({open("", "rows=\"80,*\""), fixed("  ", "top", " >"), main2, close0});
        QTest::newRow("11") << 11
                            << lines({open("", "rows=\"80,*,80\""), fixed("  ", "top", " >"), main2,
                                      fixed("  ", "bottom"), close0});
        QTest::newRow("12") << 12
                            << lines({open("", "rows=\"80,*\" cols=\"*\""), fixed("  ", "top", " >"),
                                      open("  ", "cols=\"80,*\""), fixed("    ", "left"), main4, close2, close0});
        QTest::newRow("13") << 13
                            << lines({open("", "rows=\"80,*\" cols=\"*\""), fixed("  ", "top"),
                                      open("  ", "cols=\"*,80\""), main4, fixed("    ", "right"), close2, close0});
        // The first frame of an even split has neither scrolling nor noresize, so it is written
        // out rather than made by fixed.
        QTest::newRow("14") << 14
                            << lines({open("", "rows=\"*,*\""), QStringLiteral("  <frame src=\"top.htm\" name=\"topFrame\" >"),
                                      main2, close0});
        QTest::newRow("15") << 15
                            << lines({open("", "cols=\"*,*\""),
                                      QStringLiteral("  <frame src=\"left.htm\" name=\"leftFrame\" >"), main2, close0});
        // 0 and 16 are the nearest numbers outside the range and give an empty text.
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("16") << 16 << QString();
    }

    void layoutTexts()
    {
        QFETCH(int, layout);
        QFETCH(QString, expected);
        QCOMPARE(framesetLayoutText(layout), expected);
    }

    void wholeDocument()
    {
        QCOMPARE(framesetDocumentText(framesetLayoutText(1)),
                 QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                                "\"http://www.w3.org/TR/html4/frameset.dtd\">\r\n"
                                "<html>\r\n"
                                "<head>\r\n"
                                "<title>Untitled</title>\r\n"
                                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
                                "</head>\r\n"
                                "<frameset rows=\"*,80\" frameborder=\"NO\" border=\"0\" framespacing=\"0\">\r\n"
                                "  <frame src=\"main.htm\" name=\"mainFrame\">\r\n"
                                "  <frame src=\"bottom.htm\" name=\"bottomFrame\" scrolling=\"NO\" noresize>\r\n"
                                "</frameset>\r\n"
                                "\r\n"
                                "<noframes><body>\r\n"
                                "</body></noframes>\r\n"
                                "</html>\r\n"));
    }

    void outsideNumberReusesLastLayout()
    {
        // No document window: the insertion does nothing, the markup is still built.
        InsertFramesetDocument(4);
        // 16 has no layout, so the markup of the call with 4 is used again. Without that first
        // call the result would depend on what ran before.
        InsertFramesetDocument(16);
        QCOMPARE(FramesetMarkup, framesetLayoutText(4));
        InsertFramesetDocument(4);
        QCOMPARE(FramesetMarkup, framesetLayoutText(4));
    }

    void bars_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<int>>("bars");
        // Entry i belongs to layout i + 1. The first bar matches the outer split in the markup: 2
        // goes with a bottom frame, 1 with left, 3 with right and 0 with top. Layout 11, with
        // fixed rows at top and bottom, therefore has 0 and 2.
        const QList<QList<int>> table = {{2},    {2, 6},  {2, 7},  {1},     {1, 8},  {1, 9},  {3}, {3, 10},
                                         {3, 11}, {0},    {0, 2},  {0, 12}, {0, 13}, {5},     {4}};
        for (int i = 0; i < table.size(); ++i)
            QTest::addRow("%d", i + 1) << i + 1 << table.at(i);
        QTest::newRow("0") << 0 << QList<int>();
    }

    void bars()
    {
        QFETCH(int, layout);
        QFETCH(QList<int>, bars);
        QCOMPARE(framesetBarsForLayout(layout), bars);
    }

    void previewFollowsSelectionOnly()
    {
        frmFrames dialog;
        dialog.show();
        // Keyboard focus goes to the active window, so the test waits for that before it calls
        // setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.List1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(dialog.List1->hasFocus());
        QCOMPARE(dialog.List1->currentRow(), 0); // focus made the first row current, unselected
        QVERIFY(dialog.Picture1->shownBars().isEmpty());
        QTest::keyClick(dialog.List1, Qt::Key_Down);
        // The Down key moves to row 1 and selects it, which shows the bars of layout 2.
        QCOMPARE(dialog.Picture1->shownBars(), (QList<int>{2, 6}));
        QTest::keyClick(dialog.List1, Qt::Key_Up);
        // Row 0 was current before and showed no bars; now it is selected as well and shows those
        // of layout 1.
        QCOMPARE(dialog.Picture1->shownBars(), (QList<int>{2}));
    }

    void namesAreSorted()
    {
        QStringList sorted = framesetLayoutNames();
        sorted.sort();
        QCOMPARE(framesetLayoutNames(), sorted);
        QCOMPARE(framesetLayoutNames().size(), 15);
        // Row 14 fits layout 15, the even split with cols="*,*", so the order of the names and the
        // layout numbers must stay in step.
        QCOMPARE(framesetLayoutNames().at(14), QStringLiteral("Split Vertical"));
    }
};

// Widgets need a full QApplication, which this macro creates and the guiless one does not.
QTEST_MAIN(TestFramesets)
#include "tst_framesets.moc"
