#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

// One running program per user and per-user dir (VELMORANE_HOME): a lock file decides who
// is primary, a local socket carries a second start's file to it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the lock and the socket; empty: from the user and the per-user dir.
    explicit SingleInstance(const QString& key = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock (a stale one left by a crash is taken over) and listens. False when
    // another instance holds it.
    bool tryBecomePrimary();
    bool isPrimary() const { return m_primary; }

    // Secondary: hands an absolute path to the primary and waits for its answer. False when
    // nobody answered within `timeoutMs`, or the primary refused (busy).
    bool handOver(const QString& path, int timeoutMs = 3000);

    // Primary: decides whether a handed-over path was taken. Unset, or returning false
    // (busy in a modal dialog, closing), refuses it.
    std::function<bool(const QString& path)> openRequested;

    QString key() const { return m_key; }
    static QString defaultKey();

private:
    void acceptConnection();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
};
