/*
 * handOver on the client side and listen with acceptConnections on the server side share one short
 * protocol over a local socket. The arguments are serialised into a byte array and sent
 * length-framed by QDataStream, and the server answers with the single kTaken byte. A start that
 * gets that byte can end; after a timeout or any other answer it goes on and listens itself.
 */
#include "ui/single_instance.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/runtime_folder.h"

namespace lawcrate {

namespace {
constexpr char kTaken = '1';
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

QString SingleInstance::defaultSocketPath() {
    const std::string folder = runtimeFolder();
    // An empty path makes both handOver and listen return false.
    return folder.empty() ? QString() : QString::fromStdString(folder + "/lawcrate.socket");
}

bool SingleInstance::handOver(const QStringList& arguments, int timeoutMs) const {
    if (socketPath_.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray message;
    QDataStream writer(&message, QIODevice::WriteOnly);
    // The inner stream holds the list and the outer one writes it as a byte array with a length
    // prefix, so the server can wait for the whole message.
    writer << arguments;
    QDataStream out(&socket);
    out << message;
    // Each of the three waits gets the full timeout, so a hand-over can take up to three times
    // timeoutMs.
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // A program still starting, or one that hangs, does not answer: then
    // this start goes on by itself rather than vanish.
    if (!socket.waitForReadyRead(timeoutMs)) return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kTaken;
}

bool SingleInstance::listen() {
    if (socketPath_.isEmpty()) return false;
    server_ = new QLocalServer(this);
    // Only the same user can connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        // Nobody answered on it (handOver failed), so it is left over.
        QLocalServer::removeServer(socketPath_);
        if (!server_->listen(socketPath_)) return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            // The transaction rolls back a partial read, so the next readyRead starts again from
            // the length prefix.
            in.startTransaction();
            QByteArray message;
            in >> message;
            if (!in.commitTransaction()) return; // the rest is still coming
            QStringList arguments;
            QDataStream reader(message);
            reader >> arguments;
            // The answer goes out before the signal, so the sending start is released before the
            // arguments are handled.
            socket->write(&kTaken, 1);
            socket->flush();
            emit argumentsReceived(arguments);
        });
    }
}

} // namespace lawcrate
