#pragma once

#include "net/network.h"

#include <memory>

#include <QLibrary>
#include <QString>

namespace tlv::net {

// The network of the network module (Qt Network and what it loads), a library loaded the first
// time the app uses the network: at start the app has no request to make before its first frame.
// A module that cannot be loaded gives the network of unavailableNetwork(), with the reason logged.
class NetworkModuleClient : public Network {
public:
    // The function the module exports.
    static constexpr const char* kEntryPoint = "tlvCreateNetwork";

    explicit NetworkModuleClient(QString modulePath);
    ~NetworkModuleClient() override;

    HttpPool* newPool(QObject* parent) override;
    LocalListener* listenLocally(const QString& name, qsizetype maxLineBytes, QObject* parent) override;
    LocalSend sendLocally(const QString& name, const QByteArray& line,
                          std::chrono::milliseconds limit) override;

    bool isLoaded() const { return _network != nullptr; }

private:
    Network& loaded();

    QLibrary _module;
    std::unique_ptr<Network> _network;
    bool _tried = false;
};

}  // namespace tlv::net
