#pragma once
// One running program per user. The first start listens on a local socket
// in the user's runtime folder; a later start hands its command line to it
// and ends. A socket left behind by a program that crashed answers nobody:
// it is removed and the new start becomes the first.

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace lawcrate {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // socketPath: the socket's full path.
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // Hands arguments to a running program; true when it took them.
    bool handOver(const QStringList& arguments, int timeoutMs = 2000) const;
    // Listens for later starts; false when the socket cannot be made.
    bool listen();

    // The socket in the user's runtime folder; empty when there is none.
    static QString defaultSocketPath();

  signals:
    // A later start's command line (its arguments, without the program).
    void argumentsReceived(const QStringList& arguments);

  private:
    void acceptConnections();
    QString socketPath_;
    QLocalServer* server_ = nullptr;
};

} // namespace lawcrate
