// The generated menu in a real browser: headless Chromium loads the page, a small script
// injected before </body> points at the menu and writes what it saw into the page.

#include "examplemenu.h"

#include "wizards/menu/menuescape.h"
#include "wizards/menu/menufiles.h"
#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <map>
#include <memory>

using namespace vm::menu;

namespace {

// Collects script errors from the first line of the page on; a stub may follow.
const char kErrorCatcher[] =
    "<script>vmErrors=[];window.addEventListener('error',function(e){"
    "vmErrors.push(e.message+' @'+e.filename+':'+e.lineno)});%1</script>";

// Joins the legacy runtimes' load-handler list after the runtime; reports whether the runtime
// had started by then, which runtime came in and which pop-ups it wrote.
const char kLoadCheck[] = R"(<script>
document.lastLoadHandler++;
document.loadHandlers[document.lastLoadHandler] = "vmCheck";
function vmCheck() { var started = window.docLoaded === true; setTimeout(function () {
  var ids = [], all = document.querySelectorAll("[id$=popup]");
  for (var i = 0; i < all.length; i++) ids.push(all[i].id);
  var runtime = "";
  for (var j = 0; j < document.scripts.length; j++)
    if (/menu_/.test(document.scripts[j].getAttribute("src"))) runtime = document.scripts[j].getAttribute("src");
  var out = ["runtime: " + runtime, "started: " + started, "pop-ups: " + ids.join(","),
             "errors: " + (vmErrors.length ? vmErrors.join("; ") : "none")];
  var p = document.createElement("pre"); p.id = "results"; p.textContent = out.join("\n");
  document.body.appendChild(p);
}, 0); }
</script>
)";

// Joins the load-handler list after the runtime, then points at the top items and at "Parts"
// as a visitor would, through the runtime's own handlers.
const char kHoverCheck[] = R"(<script>
lastLoadHandler++;
loadHandlers[lastLoadHandler] = "vmCheck";
var vmCheck;
(function () {
  var out = [];
  function shown(id) {
    var e = document.getElementById(id);
    return !!e && getComputedStyle(e).display != "none" && getComputedStyle(e).visibility == "visible" && e.offsetHeight > 0;
  }
  function items(id) {
    var e = document.getElementById(id), texts = [];
    for (var i = 0; e && i < e.children.length; i++)
      if (!e.children[i].id && e.children[i].textContent) texts.push(e.children[i].textContent);
    return texts.join("|");
  }
  function item(id, text) {
    var e = document.getElementById(id);
    for (var i = 0; e && i < e.children.length; i++)
      if (e.children[i].textContent == text) return e.children[i];
    return null;
  }
  function over(e) { if (e) e.dispatchEvent(new MouseEvent("mouseover", {bubbles: true})); }
  function report(id) { return (shown(id) ? "shown " : "hidden ") + items(id); }
  vmCheck = function () { out.push("started first: " + docLoaded); setTimeout(function () {
    out.push("before hover: " + document.querySelectorAll("[id$=popup]").length + " pop-ups");
    over(document.getElementById("tlm1"));
    out.push("tlm1: mn2popup " + report("mn2popup"));
    over(document.getElementById("tlm2"));
    out.push("tlm2: mn2popup " + (shown("mn2popup") ? "shown" : "hidden") + ", mn3popup " + report("mn3popup"));
    over(document.getElementById("tlm1"));
    var parts = item("mn2popup", "Parts");
    over(parts);
    out.push("Parts: mn2_2popup " + report("mn2_2popup"));
    setTimeout(function () {
      var arrow = parts ? parts.getElementsByTagName("img")[0] : null;
      out.push("arrow: " + (arrow && arrow.complete && arrow.naturalWidth > 0 ? "loaded" : "missing " + (arrow ? arrow.src : "")));
      over(document.getElementById("tlm0"));
      out.push("tlm0: mn2popup " + (shown("mn2popup") ? "shown" : "hidden") + ", mn2_2popup " +
               (shown("mn2_2popup") ? "shown" : "hidden") + ", mn1popup " + report("mn1popup"));
      document.getElementById("tlm0").dispatchEvent(new MouseEvent("mouseout", {bubbles: true}));
      setTimeout(function () {
        out.push("left tlm0, 900 ms: mn1popup " + (shown("mn1popup") ? "shown" : "hidden"));
        setTimeout(function () {
          out.push("left tlm0, 1100 ms: mn1popup " + (shown("mn1popup") ? "shown" : "hidden"));
          var broken = [];
          for (var i = 0; i < document.images.length; i++)
            if (!(document.images[i].naturalWidth > 0)) broken.push(document.images[i].src);
          out.push("broken pictures: " + (broken.length ? broken.join(", ") : "none"));
          out.push("errors: " + (vmErrors.length ? vmErrors.join("; ") : "none"));
          var p = document.createElement("pre"); p.id = "results"; p.textContent = out.join("\n");
          document.body.appendChild(p);
        }, 200);
      }, 900);
    }, 500);
  }, 0); };
})();
</script>
)";

// Opens a pop-up taller than the window, then rests on its scroll items until each end is in view.
const char kScrollCheck[] = R"(<script>
lastLoadHandler++;
loadHandlers[lastLoadHandler] = "vmCheck";
function vmCheck() { setTimeout(function () {
  var out = [];
  function mouse(type, e) { e.dispatchEvent(new MouseEvent(type, {bubbles: true})); }
  function inView() {
    var shown = [];
    for (var i = 0; i < popup.children.length; i++) {
      var e = popup.children[i];
      if (!e.id && e.tagName == "DIV" && getComputedStyle(e).visibility == "visible") shown.push(e.textContent);
    }
    return shown.length ? shown[0] + " to " + shown[shown.length - 1] : "nothing";
  }
  mouse("mouseover", document.getElementById("tlm0"));
  var popup = document.getElementById("mn1popup");
  var up = document.getElementById("mn1popupscrollUp"), down = document.getElementById("mn1popupscrollDown");
  out.push("shortened: " + (popup.offsetHeight < popup.maxHeight && popup.getBoundingClientRect().bottom <= innerHeight));
  out.push("scroll items: " + getComputedStyle(up).display + ", " + getComputedStyle(down).display);
  out.push("first in view: " + /^Item 0 to /.test(inView()));
  mouse("mouseover", down);
  setTimeout(function () {
    mouse("mouseout", down);
    out.push("after scrolling down: " + inView().replace(/.* to /, "... to "));
    mouse("mouseover", up);
    setTimeout(function () {
      mouse("mouseout", up);
      out.push("after scrolling up: " + inView().replace(/ to .*/, " to ..."));
      out.push("errors: " + (vmErrors.length ? vmErrors.join("; ") : "none"));
      var p = document.createElement("pre"); p.id = "results"; p.textContent = out.join("\n");
      document.body.appendChild(p);
    }, 6000);
  }, 6000);
}, 0); }
</script>
)";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The example menu and a third top item whose caption needs escaping.
MenuState menuWithOddCaption(bool horizontal, bool preview)
{
    MenuState state = vm::menu::test::exampleMenu();
    state.itemScript += QStringLiteral("mn3 = new Array\r\n(\r\n\"Say \\\"hi\\\" \\\\ \u03A9\",\"s.htm\",0\r\n)\r\n\r\n");
    state.topItems.append({QStringLiteral("More"), QStringLiteral("more.htm")});
    state.look.horizontal = horizontal;
    state.look.txtFolder = QStringLiteral("img");
    state.previewMode = preview;
    return state;
}

// Every text box of the look, and the links and captions, holding what a script or an
// attribute must not take raw: quotes, a backslash, closing tags, a control character and a
// non-ASCII letter. Captions may carry HTML, so theirs only gain a stray closing tag.
void fillWithOddTexts(MenuState& state)
{
    const QString odd = QStringLiteral("\"'\\</script></style>&\x01\u03A9");
    MenuLook& look = state.look;
    for (QString& colour : look.txtMM)
        colour += odd;
    for (QString& colour : look.txtSB1)
        colour += odd;
    for (QString& colour : look.txtSB2)
        colour += odd;
    look.txtSBBorder += odd;
    look.cmbName += odd;
    look.cmbSize += odd;
    look.cmbDeco += odd;
    look.cmbFW += odd;
    look.txtMW += odd;
    // What the number check lets through: leading zeros, blanks, a point.
    look.txtSir = QStringLiteral("0150.5");
    look.txtOfsett = QStringLiteral(" 020 ");
    look.txtL = QStringLiteral("05");
    look.txtFolder = QStringLiteral("my <img>&%#;\x01\u03A9");
    for (MenuTopItem& item : state.topItems) {
        item.caption += QStringLiteral("</script>\x01");
        item.link += odd;
    }
    state.itemScript.replace(QStringLiteral("\"t.htm\""), QStringLiteral("\"t.htm") + scriptString(odd) + u'"');
    state.itemScript.replace(QStringLiteral("\"Tools\""), QStringLiteral("\"Tools</script>\""));
}

// The generated file set in dir, the page as page.htm, and the stock pictures where the
// generate step puts them: the images folder, or beside the page for a preview.
bool writeMenu(const QString& dir, const MenuState& state)
{
    const std::optional<QList<MenuFile>> files = menuFileSet(state, QStringLiteral("page"));
    if (!files)
        return false;
    for (const MenuFile& file : *files)
        if (!writeFile(QDir(dir).filePath(file.name), file.bytes))
            return false;
    const QDir pictures(state.previewMode ? dir : QDir(dir).filePath(state.look.txtFolder));
    if (!QDir().mkpath(pictures.path()))
        return false;
    const QDir library(qEnvironmentVariable("VM_SOURCE_DIR") + QStringLiteral("/data/images"));
    for (const QString& name : menuPictures(state.look.horizontal))
        if (!QFile::copy(library.filePath(name), pictures.filePath(name)))
            return false;
    return true;
}

// The page with the error catcher (and a stub) first in its head and a check before </body>.
bool instrument(const QString& page, const QString& stub, const char* check)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString html = QString::fromLatin1(file.readAll());
    file.close();
    html.replace(QLatin1String("<head>"), QLatin1String("<head>") + QString::fromLatin1(kErrorCatcher).arg(stub));
    html.replace(QLatin1String("</body>"), QLatin1String(check) + QLatin1String("</body>"));
    return writeFile(page, html.toLatin1());
}

// A page with its check, loaded by headless Chromium as soon as the page is written, so that the
// rows of a test load side by side; each row then waits only for its own.
class BrowserRun {
public:
    BrowserRun(const MenuState& state, const QString& stub, const char* check, const QString& windowSize)
    {
        const QString page = QDir(m_dir.path()).filePath("page.htm");
        if (!writeMenu(m_dir.path(), state) || !instrument(page, stub, check)) {
            m_failure = "the page could not be written in " + m_dir.path();
            return;
        }
        m_chromium.start("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                      "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                      "--user-data-dir=" + QDir(m_dir.path()).filePath("profile"), "--virtual-time-budget=20000",
                                      "--window-size=" + windowSize, "--dump-dom", QUrl::fromLocalFile(page).toString()});
    }

    // What the check wrote into the page, or why there is nothing.
    QString results()
    {
        if (m_failure.isEmpty())
            m_failure = vm::test::waitForChild(m_chromium, 180000);
        if (!m_failure.isEmpty())
            return m_failure;
        const QString dom = QString::fromUtf8(m_chromium.readAllStandardOutput());
        const QRegularExpressionMatch match =
            QRegularExpression(R"(<pre id="results">(.*)</pre>)", QRegularExpression::DotMatchesEverythingOption).match(dom);
        if (!match.hasMatch())
            return "no results in: " + dom.left(400);
        return match.captured(1).replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    }

private:
    QTemporaryDir m_dir;
    QProcess m_chromium;
    QString m_failure;
};

} // namespace

class MenuBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The long pop-up's page loads while the rows before it do.
        MenuState state = menuWithOddCaption(true, false);
        QString items;
        for (int i = 0; i < 40; ++i)
            items += QStringLiteral("%1\"Item %2\",\"i%2.htm\",0\r\n").arg(i ? "," : "").arg(i);
        state.itemScript.replace(QStringLiteral("\"News\",\"n.htm\",0\r\n"), items);
        startRow("long pop-up", state, QString(), kScrollCheck, QStringLiteral("600,400"));
    }

    // Each legacy family gets its own runtime, which loads without a script error.
    void legacyRuntimeLoads_data()
    {
        QTest::addColumn<QString>("stub");
        QTest::addColumn<bool>("oddTexts");
        QTest::addColumn<QString>("expected");
        const QString opera = "runtime: menu_opera.js\nstarted: true\n"
                              "pop-ups: mn1popup,mn2popup,mn2_2popup,mn3popup\nerrors: none";
        const QString layers = "runtime: menu_ns4.js\nstarted: true\npop-ups: \nerrors: none";
        const QString all = "runtime: menu_ie4.js\nstarted: true\npop-ups: \nerrors: none";
        const auto row = [this](const char* tag, const QString& stub, bool oddTexts, const QString& expected) {
            QTest::newRow(tag) << stub << oddTexts << expected;
            MenuState state = menuWithOddCaption(true, false);
            if (oddTexts)
                fillWithOddTexts(state);
            startRow(tag, state, stub, kLoadCheck);
        };
        row("window.opera", "window.opera={};", false, opera);
        row("document.layers", "document.layers=[];", false, layers);
        row("no getElementById", "document.getElementById=undefined;", false, all);
        row("window.opera, odd texts", "window.opera={};", true, opera);
        row("document.layers, odd texts", "document.layers=[];", true, layers);
        row("no getElementById, odd texts", "document.getElementById=undefined;", true, all);
    }
    void legacyRuntimeLoads()
    {
        QFETCH(QString, expected);
        QCOMPARE(rowResults(), expected);
    }

    // The runtime of today's browsers for real: pop-ups, sub-pop-up, pictures, no error.
    void domRuntimeOpensMenus_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("oddTexts");
        const auto row = [this](const char* tag, bool horizontal, bool preview, bool oddTexts) {
            QTest::newRow(tag) << horizontal << preview << oddTexts;
            MenuState state = menuWithOddCaption(horizontal, preview);
            if (oddTexts)
                fillWithOddTexts(state);
            startRow(tag, state, QString(), kHoverCheck);
        };
        row("generated horizontal, images folder", true, false, false);
        row("generated vertical, images folder", false, false, false);
        row("preview vertical", false, true, false);
        row("odd texts in every box, horizontal", true, false, true);
        row("odd texts in every box, vertical", false, false, true);
        row("odd texts in every box, preview", true, true, true);
    }
    void domRuntimeOpensMenus()
    {
        QCOMPARE(rowResults(), QString::fromUtf8("started first: true\n"
                                                 "before hover: 0 pop-ups\n"
                                                 "tlm1: mn2popup shown Tools|Parts\n"
                                                 "tlm2: mn2popup hidden, mn3popup shown Say \"hi\" \\ \u03A9\n"
                                                 "Parts: mn2_2popup shown Bolts\n"
                                                 "arrow: loaded\n"
                                                 "tlm0: mn2popup hidden, mn2_2popup hidden, mn1popup shown News\n"
                                                 "left tlm0, 900 ms: mn1popup shown\n"
                                                 "left tlm0, 1100 ms: mn1popup hidden\n"
                                                 "broken pictures: none\n"
                                                 "errors: none"));
    }

    // A pop-up taller than the window is shortened and scrolls while the pointer rests on its
    // scroll items, until its last item, then its first, is in view.
    void domRuntimeScrollsLongPopup()
    {
        QCOMPARE(takeResults("long pop-up"),
                 QStringLiteral("shortened: true\nscroll items: block, block\nfirst in view: true\n"
                                "after scrolling down: ... to Item 39\nafter scrolling up: Item 0 to ...\nerrors: none"));
    }

private:
    std::map<QString, std::unique_ptr<BrowserRun>> m_runs; // by row

    void startRow(const QString& row, const MenuState& state, const QString& stub, const char* check,
                  const QString& windowSize = QStringLiteral("800,600"))
    {
        m_runs[row] = std::make_unique<BrowserRun>(state, stub, check, windowSize);
    }
    QString takeResults(const QString& row)
    {
        const auto run = m_runs.extract(row);
        return run ? run.mapped()->results() : "no page was loaded for " + row;
    }
    QString rowResults() { return takeResults(QString::fromUtf8(QTest::currentDataTag())); }
};

QTEST_GUILESS_MAIN(MenuBrowserTest)
#include "tst_menubrowser.moc"
