/*
 * Passes each network call on to a network that a library creates, or to unavailableNetwork() when
 * there is none. The three calls all go through loaded(), which tries the library on the first of
 * them and keeps the outcome for this client's life.
 */
#include "net/network_module.h"

#include "base/module_entry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetworkModule, "tlv.network.module")

namespace tlv::net {

NetworkModuleClient::NetworkModuleClient(QString modulePath) : _module(std::move(modulePath)) {}

// What it made is gone by now; the module stays loaded until the process ends.
NetworkModuleClient::~NetworkModuleClient() = default;

HttpPool* NetworkModuleClient::newPool(QObject* parent) {
    return loaded().newPool(parent);
}

LocalListener* NetworkModuleClient::listenLocally(const QString& name, qsizetype maxLineBytes,
                                                  QObject* parent) {
    return loaded().listenLocally(name, maxLineBytes, parent);
}

LocalSend NetworkModuleClient::sendLocally(const QString& name, const QByteArray& line,
                                           std::chrono::milliseconds limit) {
    return loaded().sendLocally(name, line, limit);
}

Network& NetworkModuleClient::loaded() {
    if (!_tried) {
        // Set before the attempt, so a failed load is neither tried nor logged again by later
        // calls.
        _tried = true;
        QString failure;
        const QFunctionPointer entry =
            moduleEntry(_module, kEntryPoint, QStringLiteral("the network module"), failure);
        if (const auto create = reinterpret_cast<TlvCreateNetwork>(entry)) {
            // The entry point gives up ownership of what it returns, so this client deletes it.
            _network.reset(create());
            if (!_network) failure = QStringLiteral("the network module made no network");
        }
        if (!_network) qCWarning(lcNetworkModule).noquote() << failure;
    }
    return _network ? *_network : unavailableNetwork();
}

}  // namespace tlv::net
