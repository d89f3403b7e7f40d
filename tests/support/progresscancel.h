#pragma once

#include <QObject>
#include <QString>

namespace vm::test {

// While alive: the first progress window that shows with `label` in its text is cancelled, as
// the user's Cancel would, right after it shows. Works with WorkProgress::ShownAtOnceForTests.
class ProgressCanceller : public QObject {
public:
    explicit ProgressCanceller(QString label);
    ~ProgressCanceller() override;
    bool cancelled() const { return m_cancelled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_label;
    bool m_cancelled = false;
};

}
