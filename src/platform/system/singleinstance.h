#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QSocketNotifier;
class QTimer;

// One running program per user and per-user dir (VELMORANE_HOME): a lock file decides who
// is primary, a local socket carries a second start's file to it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the lock and the socket; empty: from the user and the per-user dir.
    explicit SingleInstance(const QString& key = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock (one left by a crashed instance is free again) and listens. False when
    // another instance holds it. True without lock or listener when neither can be trusted
    // (no private folder, a lock of another user): the start runs alone, problem() says why.
    bool tryBecomePrimary();
    bool isPrimary() const { return m_primary; }
    QString problem() const { return m_problem; }

    // Untrusted: the socket, or the program listening at it, is not the user's; nothing was
    // sent, problem() says why.
    enum class HandOver { Accepted, Refused, NoAnswer, Untrusted };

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
    // Where the lock (key + ".lock") and the socket (key) are: the user's private runtime
    // folder; empty, with the reason in `why`, when there is none.
    static QString folder(QString* why = nullptr);

private:
    class Peer;
    void acceptConnection();
    void readRequest(Peer* peer);
    void dropPeer(Peer* peer);
    void openPending();
    bool runAlone(const QString& why);

    QString m_key;
    QString m_problem;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QByteArray m_socketPath;
    QSocketNotifier* m_listener = nullptr;
    QTimer* m_resumeListening = nullptr;
    int m_peers = 0;
    bool m_primary = false;
    QStringList m_pending;
    bool m_opening = false;
};
