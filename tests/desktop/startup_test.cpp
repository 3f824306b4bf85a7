// What the real program loads on its way to the first frame.
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Runs the real program in `home` until it has painted its first frame and quit; returns what it
// wrote to standard error, with the dynamic loader's list of the files it loads when `listFiles`.
QString runUntilFirstFrame(const QTemporaryDir& home, bool listFiles) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TLV_BENCH_FIRST_FRAME"), QStringLiteral("1"));
    if (listFiles) environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TLV_HOST_PROGRAM), {});
    EXPECT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("first-frame-ms="));
    return QString::fromLocal8Bit(program.readAllStandardError());
}

// The shared objects the program loaded before it painted its first frame and quit, as the
// dynamic loader lists them (linked and opened at run time alike).
QStringList loadedUntilFirstFrame() {
    const QTemporaryDir home;
    QStringList files;
    static const QRegularExpression opened(
        QStringLiteral(R"(file=(\S+) \[\d+\];\s+(needed|dynamically loaded) by)"));
    const QString log = runUntilFirstFrame(home, true);
    for (auto it = opened.globalMatch(log); it.hasNext();) files << it.next().captured(1);
    return files;
}

TEST(Startup, TheFirstFrameLoadsNothingOfTheClassVideoOrTheNetwork) {
    const QStringList files = loadedUntilFirstFrame();
    ASSERT_TRUE(files.contains(QStringLiteral("libapp.so"))) << files.join(u' ').toStdString();
    for (const QString& file : files) {
        EXPECT_FALSE(file.contains(QLatin1String("gst"))) << file.toStdString();
        EXPECT_FALSE(file.contains(QLatin1String("tlv_media"))) << file.toStdString();
        EXPECT_FALSE(file.contains(QLatin1String("WebSockets"))) << file.toStdString();
        EXPECT_FALSE(file.contains(QLatin1String("Qt6Network"))) << file.toStdString();
        EXPECT_FALSE(file.contains(QLatin1String("tlv_net"))) << file.toStdString();
    }
}

// A first start keeps its new install identifier off the disk until the window is shown; it is
// stored all the same.
TEST(Startup, AFirstStartStoresItsInstallIdentifier) {
    const QTemporaryDir home;
    runUntilFirstFrame(home, false);
    const QSettings stored(home.filePath(QStringLiteral(".config/Tilavo/Tilavo Teacher.conf")),
                           QSettings::IniFormat);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^win-[0-9a-f]{8}$"))
                    .match(stored.value(QStringLiteral("tlv_install")).toString())
                    .hasMatch())
        << stored.value(QStringLiteral("tlv_install")).toString().toStdString();
}

}  // namespace
}  // namespace tlv
