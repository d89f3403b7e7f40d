#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <QStringList>

class QSocketNotifier;

// One running program per user and per-user dir (VELMORANE_HOME): a lock file decides who
// is primary, a local socket carries a second start's file to it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the lock and the socket; empty: from the user and the per-user dir.
    explicit SingleInstance(const QString& key = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock (one left by a crashed instance is free again) and listens. False when
    // another instance holds it.
    bool tryBecomePrimary();
    bool isPrimary() const { return m_primary; }

    enum class HandOver { Accepted, Refused, NoAnswer };

    // Secondary: hands an absolute path to the primary and waits at most `timeoutMs` for its
    // answer. Accepted means the primary will try to open it.
    HandOver handOver(const QString& path, int timeoutMs = 3000);

    // Primary: asked as a request arrives; true (a modal dialog is open, closing) refuses it.
    std::function<bool()> isBusy;
    // Primary: opens an accepted path. Called after the answer went out, outside the socket's
    // handlers, one path at a time, so it may run a modal message box. Unset refuses all.
    std::function<void(const QString& path)> openRequested;

    QString key() const { return m_key; }
    static QString defaultKey();
    // Where the lock (key + ".lock") and the socket (key) are.
    static QString folder();

private:
    void acceptConnection();
    void readRequest(int fd, QSocketNotifier* notifier, const std::shared_ptr<QByteArray>& request);
    void openPending();

    QString m_key;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QByteArray m_socketPath;
    bool m_primary = false;
    QStringList m_pending;
    bool m_opening = false;
};
