#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace vm::test {

// The buttons of a window pressed from now on, by object name (text where it has none): a key
// that one of its lists takes must not press its default button as well.
class ButtonPresses : public QObject {
public:
    explicit ButtonPresses(QWidget* window);
    QStringList pressed() const { return m_pressed; }

private:
    QStringList m_pressed;
};

}
