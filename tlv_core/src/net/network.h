#pragma once

#include "net/http.h"
#include "net/local_channel.h"

#include <chrono>

#include <QString>

namespace tlv::net {

// What the app needs of the network: HTTP and the local channel between two starts. It lives in a
// module of its own (NetworkModuleClient) that the app loads on first use, so that a start does
// not load the network libraries before its first frame. Everything returned runs on the calling
// (UI) thread.
class Network {
public:
    virtual ~Network() = default;

    // A new pool of connections, owned by `parent`.
    virtual HttpPool* newPool(QObject* parent) = 0;
    // Listens under `name` (a socket file's path, or a pipe's name on Windows); a name left by a
    // process that died is taken over, one that still answers is not. Nothing when it cannot listen.
    virtual LocalListener* listenLocally(const QString& name, qsizetype maxLineBytes, QObject* parent) = 0;
    // Sends one line (its end is added) to whoever listens under `name`, waiting at most `limit`.
    virtual LocalSend sendLocally(const QString& name, const QByteArray& line,
                                  std::chrono::milliseconds limit) = 0;
};

// The host (or a test's main) registers the network once at start; until then, and without one,
// every request fails at once and nothing listens.
void registerNetwork(Network* network);
Network& network();
// What there is without a network: requests that fail, nothing to listen or send on.
Network& unavailableNetwork();

}  // namespace tlv::net

// The network module's entry point, as the module defines it: the module's network, owned by the caller.
extern "C" {
using TlvCreateNetwork = tlv::net::Network* (*)();
}
