/*
 * Checks that registering the built-in languages happens in a fixed order, is done once, and
 * survives a definition that throws. The tests watch the languagesChanged signal and the build
 * counts of EditorGlobals to see whether a language was compiled again.
 */
#include "editor/editorglobals.h"
#include "syntax/languagedefinitions.h"
#include "syntax/registerlanguages.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

class TestRegistration : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so no test sees languages registered by an
    // earlier one.
    void init() { EditorGlobals::resetInstance(); }
    void firstCallRegistersAllInOrder();
    void laterCallsRebuildNothing();
    void failedLanguageIsRetried();
};

void TestRegistration::firstCallRegistersAllInOrder()
{
    EditorGlobals& globals = EditorGlobals::instance();
    // The spy must be connected before registering, or the signals that give the order would be
    // missed.
    QSignalSpy added(&globals, &EditorGlobals::languagesChanged);
    QVERIFY(RegisterEditorLanguages(globals));

    QStringList order;
    for (const QList<QVariant>& call : added)
        order << call.at(0).toString();
    QCOMPARE(order, (QStringList{"Perl", "PHP", "JavaScript", "JSP", "CSS", "ASP", "Python", "Delphi", "LaTex",
                                 "CFML", "WML"}));
    // Names select case-insensitively and read back as registered.
    QCOMPARE(globals.registeredName("latex"), QStringLiteral("LaTex"));
    QCOMPARE(globals.registeredName("css"), QStringLiteral("CSS"));
    QCOMPARE(globals.registeredName("delphi"), QStringLiteral("Delphi"));
}

void TestRegistration::laterCallsRebuildNothing()
{
    EditorGlobals& globals = EditorGlobals::instance();
    QVERIFY(RegisterEditorLanguages(globals));
    const auto perl = globals.language("Perl");

    QSignalSpy changed(&globals, &EditorGlobals::languagesChanged);
    QVERIFY(RegisterEditorLanguages(globals));
    QVERIFY(DefineLanguagePerl(globals));
    QCOMPARE(changed.count(), 0); // nothing recompiled, so no open document restyles
    // Getting an equal value back shows that the compiled language was not replaced by the later
    // calls.
    QCOMPARE(globals.language("Perl"), perl);
    for (const LanguageProcedure& procedure : editorLanguageProcedures())
        QCOMPARE(globals.languageBuildCount(procedure.name), 1);
}

namespace {
int g_flakyCalls = 0;

// Throws on the first call and delivers a usable definition afterwards, so one failure can be
// followed by a successful retry.
EditorLanguageDefinition flakyDefinition()
{
    if (++g_flakyCalls == 1)
        throw std::runtime_error("out of memory");
    return perlDefinition();
}
} // namespace

void TestRegistration::failedLanguageIsRetried()
{
    EditorGlobals& globals = EditorGlobals::instance();
    const LanguageProcedure procedures[] = {
        {"Flaky", flakyDefinition, false},
        {"Steady", pythonDefinition, false},
    };
    // The counter is global and outlives a test function, so it is reset before use.
    g_flakyCalls = 0;

    QVERIFY(!registerLanguages(globals, procedures));
    QVERIFY(globals.registeredName("Flaky").isEmpty());
    QCOMPARE(globals.registeredName("Steady"), QStringLiteral("Steady")); // a failure stops no later language

    QVERIFY(registerLanguages(globals, procedures));
    QCOMPARE(globals.registeredName("Flaky"), QStringLiteral("Flaky"));
    QCOMPARE(globals.languageBuildCount("Steady"), 1);

    QVERIFY(registerLanguages(globals, procedures));
    // The calls are one that threw and one that succeeded; the third registration must not ask for
    // the definition again.
    QCOMPARE(g_flakyCalls, 2);
}

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
