// The demo form on its own, for trying the picker by hand and for screenshots.
//   picker_demo [--color TEXT] [--open] [--palette 1-5] [--snap] [--hover X,Y] [--menu] [--pick]
//               [--custom]
#include "pickerdemo.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace {
// In the order of the --palette numbers, which start at 1: --palette 3 reads index 2,
// "mnuWindowsOS". The strings are looked up as object names inside the picker.
const char* const kPaletteActions[] = {"mnuColorCubes", "mnuContinuousTones", "mnuWindowsOS", "mnuMacOS",
                                       "mnuGrayScale"};

// Follows Qt's rules for mouse events: button is what caused the event, so none for a move, while
// buttons is the state afterwards, so none after a release. sendEvent delivers before returning,
// which lets the event live on the stack.
void sendMouse(QWidget* target, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption color("color", "Text for the colour field.", "text");
    const QCommandLineOption open("open", "Open the panel.");
    const QCommandLineOption palette("palette", "Palette 1-5.", "index");
    const QCommandLineOption snap("snap", "Snap to web-safe colours.");
    const QCommandLineOption hover("hover", "Pointer position on the palette.", "x,y");
    const QCommandLineOption menu("menu", "Open the palette menu.");
    const QCommandLineOption pick("pick", "Click at the pointer position.");
    const QCommandLineOption custom("custom", "Press Custom Color.");
    parser.addOptions({color, open, palette, snap, hover, menu, pick, custom});
    parser.process(app);

    PickerDemo demo;
    // Without --color the value is empty, so the field is set to empty text.
    demo.field()->setText(parser.value(color));
    demo.show();
    // Runs once the event loop has started and the form has had time to appear. The reference
    // captures stay valid because main() waits in exec().
    QTimer::singleShot(300, &demo, [&] {
        QWidget* picker = demo.picker();
        if (!picker)
            return;
        // --snap and --pick do not open the panel by themselves, and --pick counts only together
        // with --hover.
        if (parser.isSet(open) || parser.isSet(palette) || parser.isSet(hover) || parser.isSet(menu)
            || parser.isSet(custom))
            demo.openPicker();
        // Missing or non-numeric text converts to 0, which the range check drops.
        const int index = parser.value(palette).toInt();
        if (index >= 1 && index <= 5)
            picker->findChild<QAction*>(kPaletteActions[index - 1])->trigger();
        if (parser.isSet(snap))
            picker->findChild<QAction*>("mnusnap")->trigger();
        if (parser.isSet(hover)) {
            // A missing part counts as 0, so "40" means the point 40,0.
            const QStringList xy = parser.value(hover).split(',');
            const QPoint pos(xy.value(0).toInt(), xy.value(1).toInt());
            QWidget* view = picker->findChild<QWidget*>("picColor");
            // Moves the real pointer too, so code that asks QCursor for the position agrees with
            // the event sent next.
            QCursor::setPos(view->mapToGlobal(pos));
            sendMouse(view, QEvent::MouseMove, pos);
            if (parser.isSet(pick)) {
                sendMouse(view, QEvent::MouseButtonPress, pos);
                sendMouse(view, QEvent::MouseButtonRelease, pos);
            }
        }
        if (parser.isSet(menu))
            picker->findChild<QToolButton*>("cmdTables")->click();
        if (parser.isSet(custom))
            picker->findChild<QToolButton*>("cmdCustomColor")->click();
    });
    return app.exec();
}
