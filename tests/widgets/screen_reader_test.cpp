// The app's widget tree read over AT-SPI, from another D-Bus connection, the way a screen reader
// reads it: it asks how many children an object has, then asks for each, while the app goes on
// changing. Runs on a virtual X display in a D-Bus session of its own (with_atspi.sh).
#include "wait.h"
#include "widgets/scroll_area.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kNull = QStringLiteral("/org/a11y/atspi/null");

// A client of the accessibility bus, as a screen reader is. Lives on its own thread: the app's
// answers come from the app's event loop.
class Reader {
public:
    explicit Reader(const QString& address)
        : _bus(QDBusConnection::connectToBus(address, QStringLiteral("screen-reader"))) {}
    ~Reader() { QDBusConnection::disconnectFromBus(QStringLiteral("screen-reader")); }

    bool connected() const { return _bus.isConnected(); }

    // The bus name serving the application called `name`, or an empty string.
    QString findApplication(const QString& name) {
        const QStringList names = _bus.interface()->registeredServiceNames().value();
        for (const QString& service : names) {
            if (!service.startsWith(QLatin1Char(':')) || service == _bus.baseService()) continue;
            if (property(service, kRoot, QStringLiteral("Name")).toString() == name) return service;
        }
        return {};
    }

    QVariant property(const QString& service, const QString& path, const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << kAccessible << name;
        const QDBusMessage reply = _bus.call(get, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    // The object path of child `index` of `path`; the null path when there is none; empty when the
    // app did not answer.
    QString child(const QString& service, const QString& path, int index) {
        QDBusMessage ask =
            QDBusMessage::createMethodCall(service, path, kAccessible, QStringLiteral("GetChildAtIndex"));
        ask << index;
        const QDBusMessage reply = _bus.call(ask, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        const QDBusArgument reference = reply.arguments().first().value<QDBusArgument>();
        QString owner;
        QDBusObjectPath object;
        reference.beginStructure();
        reference >> owner >> object;
        reference.endStructure();
        return object.path();
    }

    // Walks the tree below `path`, asking each object for one child past the count it gave, as a
    // reader does whose count went stale. Returns how many objects answered; counts the scrolled lists.
    int walk(const QString& service, const QString& path, int depth, int& scrollAreas) {
        if (depth > 12) return 0;
        const int count = property(service, path, QStringLiteral("ChildCount")).toInt();
        if (property(service, path, QStringLiteral("Name"))
                .toString()
                .startsWith(QLatin1String("Scrolled list")))
            ++scrollAreas;
        int answered = 1;
        for (int i = 0; i <= count; ++i) {
            const QString next = child(service, path, i);
            if (next.isEmpty() || next == kNull) continue;
            answered += walk(service, next, depth + 1, scrollAreas);
        }
        return answered;
    }

private:
    QDBusConnection _bus;
};

// Where the accessibility bus is, from the session bus (which starts its launcher on demand).
QString accessibilityBus() {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, 10000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().first().toString()
               : QString();
}

// Scroll bars that come and go while a reader walks the tree: every answer is an answer, and the
// app is still there at the end.
TEST(ScreenReader, ReadsScrollAreasWhoseScrollBarsComeAndGo) {
    installAccessibleScrollAreas();
    const QString address = accessibilityBus();
    ASSERT_FALSE(address.isEmpty()) << "no accessibility bus";
    QCoreApplication::setApplicationName(QStringLiteral("screen-reader-test"));

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    std::vector<QWidget*> contents;
    for (int i = 0; i < 3; ++i) {
        auto* area = new QScrollArea;
        area->setAccessibleName(QStringLiteral("Scrolled list %1").arg(i + 1));
        auto* content = new QWidget;
        content->setMinimumHeight(2000);
        area->setWidget(content);
        area->setWidgetResizable(true);
        styleScrollArea(area);
        column->addWidget(area);
        contents.push_back(content);
    }
    window.resize(400, 600);
    window.show();
    ASSERT_TRUE(test::waitFor([&] { return window.isVisible(); }));

    // Each area's content grows and shrinks in turn, so its scroll bar shows and hides.
    int flips = 0;
    QTimer flip;
    flip.setInterval(3);
    QObject::connect(&flip, &QTimer::timeout, [&] {
        QWidget* content = contents[std::size_t(flips % 3)];
        content->setMinimumHeight(content->minimumHeight() > 100 ? 10 : 2000);
        ++flips;
    });
    flip.start();

    std::atomic<bool> done = false;
    std::atomic<int> walks = 0, areas = 0, objects = 0;
    QString failure;
    std::thread reader([&] {
        Reader client(address);
        if (!client.connected()) {
            failure = QStringLiteral("could not connect to the accessibility bus");
            done = true;
            return;
        }
        QString app;
        for (int tries = 0; app.isEmpty() && tries < 50; ++tries) {
            app = client.findApplication(QStringLiteral("screen-reader-test"));
            if (app.isEmpty()) std::this_thread::sleep_for(100ms);
        }
        if (app.isEmpty()) {
            failure = QStringLiteral("the app is not on the accessibility bus");
            done = true;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + 4s;
        while (std::chrono::steady_clock::now() < until) {
            int scrollAreas = 0;
            objects = client.walk(app, kRoot, 0, scrollAreas);
            areas = scrollAreas;
            ++walks;
        }
        done = true;
    });
    const bool finished = test::waitFor([&] { return done.load(); }, 30s);
    flip.stop();
    reader.join();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_GT(walks.load(), 3);
    EXPECT_GT(flips, 50);
    EXPECT_GE(areas.load(), 3) << "the reader saw the scroll areas";
    EXPECT_GT(objects.load(), 6);
    std::printf("%d walks of %d objects while scroll bars came and went %d times\n", walks.load(),
                objects.load(), flips);
}

}  // namespace
}  // namespace tlv
