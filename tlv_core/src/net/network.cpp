#include "net/network.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcNetwork, "tlv.network")

namespace tlv::net {
namespace {

// An exchange that failed before it began: it finishes on the next turn of the event loop, as a
// refused connection would, so callers are never called back from inside their own request.
class FailedReply : public HttpReply {
public:
    explicit FailedReply(QObject* parent) : HttpReply(parent) {
        QTimer::singleShot(0, this, [this] { finish(); });
    }
    std::optional<int> status() const override { return std::nullopt; }
    bool succeeded() const override { return false; }
    QByteArray header(const QByteArray&) const override { return {}; }
    QByteArray readAll() override { return {}; }
    void abort() override { finish(); }

private:
    void finish() {
        if (_finished) return;
        _finished = true;
        emit finished();
    }
    bool _finished = false;
};

class FailingPool : public HttpPool {
public:
    using HttpPool::HttpPool;
    HttpReply* send(const HttpRequest&) override { return new FailedReply(this); }
};

class NoNetwork : public Network {
public:
    HttpPool* newPool(QObject* parent) override {
        qCWarning(lcNetwork) << "no network: requests fail";
        return new FailingPool(parent);
    }
    LocalListener* listenLocally(const QString&, qsizetype, QObject*) override { return nullptr; }
    LocalSend sendLocally(const QString&, const QByteArray&, std::chrono::milliseconds) override {
        return LocalSend::notReached;
    }
};

Network*& registered() {
    static Network* network = nullptr;
    return network;
}

}  // namespace

void registerNetwork(Network* network) {
    registered() = network;
}

Network& unavailableNetwork() {
    static NoNetwork none;
    return none;
}

Network& network() {
    Network* network = registered();
    return network ? *network : unavailableNetwork();
}

}  // namespace tlv::net
