/*
 * Checks that an editor's font, colours, font styles and options survive a trip through the
 * settings store. The tests write with SaveEditorSettings or put raw text under the ordu keys,
 * then call LoadEditorSettings and read the editor's getters. Each test starts from its own
 * TestHome, so nothing stored by one reaches the next.
 */
#include "editor/editorcontrol.h"
#include "platform/store/registrystore.h"
#include "settings/editorappearance.h"
#include "settings/regsettings.h"
#include "support/testhome.h"

#include <QLocale>
#include <QTest>

namespace {
const QString App = "Tessaro";

// Everything LoadEditorSettings sets, to compare two editors.
QStringList appearance(const EditorControl& e)
{
    // QString::number ignores the default locale, so the lists stay comparable while a test has
    // German set.
    QStringList out{e.Font().Name, QString::number(e.Font().Size)};
    for (int i = 0; i < EditorControl::ColorSlots; ++i)
        out << QString::number(e.GetColor(i));
    for (int i = 0; i < EditorControl::FontStyleSlots; ++i)
        out << QString::number(e.GetFontStyle(i));
    for (int i = 0; i < EditorOptionCount; ++i)
        out << QString::number(e.GetOption(EditorOption(i)));
    return out;
}
}

class EditorAppearanceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vm::test::TestHome> m_home;

private slots:
    void init() { m_home = std::make_unique<vm::test::TestHome>(); }
    // Qt Test runs this after a failed test and after each data row too, so the German locale set
    // by one test cannot leak into the others.
    void cleanup()
    {
        m_home.reset();
        QLocale::setDefault(QLocale::c());
    }

    void emptyStoreGivesDefaults();
    void saveThenLoadUnderCommaLocale();
    void badValueLeavesOnlyThatSetting();
    void sizeText_data();
    void sizeText();
    void resetColorsKeepsFont();
};

void EditorAppearanceTest::emptyStoreGivesDefaults()
{
    EditorControl editor;
    // Values other than the defaults go in first, so the checks below prove that the load itself
    // writes the defaults.
    editor.SetColor(8, 1);
    editor.SetOption(EditorOption::TabSize, 8);
    LoadEditorSettings(editor);
    QCOMPARE(editor.Font().Name, QString("Courier New"));
    QCOMPARE(editor.Font().Size, 9.75);
    QCOMPARE(editor.GetColor(8), 16711680);
    QCOMPARE(editor.GetColor(14), 32896);
    QCOMPARE(editor.GetColor(0), -1);
    QCOMPARE(editor.GetFontStyle(9), 1);
    QCOMPARE(editor.GetFontStyle(8), 2);
    QCOMPARE(editor.GetOption(EditorOption::TabSize), 5);
    QCOMPARE(editor.GetOption(EditorOption::AutoIndentMode), 0);
    QCOMPARE(editor.GetOption(EditorOption::LineNumberStart), 1);
    QVERIFY(editor.LineNumbering());
    // Scintilla counts this size in hundredths of a point: 9.75 gives 975, so the fraction reached
    // the view unrounded.
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, long(QsciScintillaBase::STYLE_DEFAULT)),
             975L);
}

void EditorAppearanceTest::saveThenLoadUnderCommaLocale()
{
    EditorControl saved;
    saved.SetFont({"DejaVu Sans Mono", 10.5});
    saved.SetColor(8, 0x00AA11);
    saved.SetColor(0, 0xEEEEEE);
    saved.SetFontStyle(2, 3);
    saved.SetOption(EditorOption::TabSize, 3);
    saved.SetOption(EditorOption::AutoIndentMode, 2);
    saved.SetOption(EditorOption::LineNumbering, 0);
    saved.SetOption(EditorOption::SmoothScrolling, 0);
    // German writes a decimal comma. The locale changes before the save, so a locale-dependent
    // conversion would store "10,5" and fail the next check.
    QLocale::setDefault(QLocale(QLocale::German));
    QVERIFY(SaveEditorSettings(saved, false));
    QCOMPARE(vm::GetRegSetting(App, "ordu\\font\\", "size", ""), QVariant("10.5"));
    QCOMPARE(vm::GetRegSetting(App, "ordu\\data\\", "Qvik", ""), QVariant("False"));

    // Drops the store object used for saving, so the load cannot lean on values that object held
    // in memory.
    vm::RegistryStore::setInstance(nullptr);
    EditorControl loaded;
    LoadEditorSettings(loaded);
    QCOMPARE(appearance(loaded), appearance(saved));
}

// Text that cannot be read keeps what the editor already had (7, 9 and 0 here), while a readable
// neighbour still loads.
void EditorAppearanceTest::badValueLeavesOnlyThatSetting()
{
    QVERIFY(vm::SaveRegSetting(App, "ordu\\colors\\", "keyword", "blue"));
    QVERIFY(vm::SaveRegSetting(App, "ordu\\colors\\", "comment", "255"));
    QVERIFY(vm::SaveRegSetting(App, "ordu\\options\\", "tabsize", "wide"));
    QVERIFY(vm::SaveRegSetting(App, "ordu\\options\\", "drag", "maybe"));
    EditorControl editor;
    editor.SetColor(8, 7);
    editor.SetOption(EditorOption::TabSize, 9);
    editor.SetOption(EditorOption::EnableDragDrop, 0);
    LoadEditorSettings(editor);
    QCOMPARE(editor.GetColor(8), 7);
    QCOMPARE(editor.GetColor(14), 255);
    QCOMPARE(editor.GetOption(EditorOption::TabSize), 9);
    QCOMPARE(editor.GetOption(EditorOption::EnableDragDrop), 0);
    // Nothing was stored for this slot, so it gets its default: a missing value and an unreadable
    // one are treated differently.
    QCOMPARE(editor.GetColor(10), 255);
}

void EditorAppearanceTest::sizeText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("size");
    QTest::newRow("trailing letters") << "10.5abc" << 10.5;
    QTest::newRow("comma") << "9,75" << 9.75;
    QTest::newRow("whole") << "12" << 12.0;
    // 11.0 is the size sizeText() gives the editor before loading.
    QTest::newRow("no number keeps the size") << "big" << 11.0;
}

void EditorAppearanceTest::sizeText()
{
    QFETCH(QString, stored);
    QVERIFY(vm::SaveRegSetting(App, "ordu\\font\\", "size", stored));
    EditorControl editor;
    editor.SetFont({"Courier New", 11.0});
    LoadEditorSettings(editor);
    QTEST(editor.Font().Size, "size");
}

void EditorAppearanceTest::resetColorsKeepsFont()
{
    EditorControl editor;
    editor.SetFont({"DejaVu Sans Mono", 12});
    editor.SetColor(14, 1);
    QVERIFY(SaveEditorSettings(editor, true));
    // Only the colours go. Slot 14 was saved as 1 and must return to its default 32896, while the
    // font, stored under its own key, still loads.
    QVERIFY(vm::DeleteRegSetting(App, "ordu\\colors", QString()));
    LoadEditorSettings(editor);
    QCOMPARE(editor.GetColor(14), 32896);
    QCOMPARE(editor.Font().Name, QString("DejaVu Sans Mono"));
    QCOMPARE(editor.Font().Size, 12.0);
}

QTEST_MAIN(EditorAppearanceTest)
#include "tst_editorappearance.moc"
