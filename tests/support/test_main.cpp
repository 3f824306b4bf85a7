// One Qt application for the whole test run, themed as the app is; tests drive its event loop.
#include "net/network_module.h"
#include "net/qt_network.h"
#include "style/theme.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says this once per top-level window; it says nothing about our code.
void quietOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    if (defaultHandler) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef TLV_TEST_NETWORK_MODULE_PATH
    // The network module, loaded as the program loads it (a Windows DLL exports only its entry point).
    tlv::net::NetworkModuleClient network(QStringLiteral(TLV_TEST_NETWORK_MODULE_PATH));
    tlv::net::registerNetwork(&network);
#else
    // The network module, linked in rather than loaded on first use.
    const auto network = tlv::net::makeQtNetwork();
    tlv::net::registerNetwork(network.get());
#endif
    // Caches and settings that code finds by itself stay out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    tlv::TLV::applyTheme(app);
    defaultHandler = qInstallMessageHandler(quietOffscreenNoise);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
