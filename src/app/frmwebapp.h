#pragma once

#include "platform/store/registrystore.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Readers of text values in the settings store.
QString TrimAtNul(const QString& text);
// The text of a REG_SZ value of an open key; nothing for any other type or a missing value.
std::optional<QString> RegQueryRegString(quint32 root, const QString& keyPath, const QString& valueName);
std::optional<QString> ReadRegString(quint32 root, const QString& keyPath, const QString& valueName);

namespace vm::app {
// The local web server's root: the program's own value first, then the system's.
std::optional<QString> webRoot();
// "http://localhost/" + the page's path below `root`; nothing for a page outside it.
std::optional<QUrl> webAppUrl(const QString& root, const QString& page);
}

// "Start Web Application": opens a page of the local web server in the browser. No menu
// opens it.
class frmWebApp : public QDialog {
    Q_OBJECT
public:
    explicit frmWebApp(QWidget* parent = nullptr);

    QLabel* Label2;
    QLineEdit* Text1;
    QToolButton* Toolbar2;
    QLabel* Picture1;
    QLabel* Label1;
    QPushButton* Command3; // Start
    QPushButton* Command2; // Cancel

    // "" (default page), "/?", "/r" or "/R", or a page path in quotation marks.
    void StartujASP(const QString& argument);
    // Lets the user point at the web root and keeps it.
    void findIIS();

private:
    void browseFolder();
    void start();
    void openUrl(const QUrl& url);
};
