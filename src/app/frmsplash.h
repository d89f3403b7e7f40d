#pragma once

#include <QDialog>

class QLabel;

// The about box: picture, version, notice and rights line. A click on the rights line opens
// the web site, a click on the support label starts a mail; a click elsewhere or Esc closes.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* Label1;  // version line
    QLabel* Label2;  // notice
    QLabel* Label22; // rights line, opens the site
    QLabel* Label4;  // support address, starts a mail

    // Starts a support mail in the user's mail program; a failure is shown and the box stays.
    void Posalji();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openSite();
};
