#pragma once

#include "base/json.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace tlv {

namespace net {
class HttpClient;
class HttpReply;
}  // namespace net

class FileHold;
class InstallerTrust;

// Keeps the app current: reads the update manifest at start and every four hours, offers a newer
// version, downloads its installer with progress, checks its signature and hands over to it.
class Updater : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCheckEvery{std::chrono::hours(4)};
    static constexpr std::chrono::milliseconds kManifestLimit{20'000};
    static constexpr std::chrono::milliseconds kDownloadHeadLimit{30'000};
    // A download that receives nothing for this long has failed, as has one that is not in by the
    // deadline (a line that sends a byte now and then would otherwise hold it for ever).
    static constexpr std::chrono::milliseconds kStallLimit{30'000};
    static constexpr std::chrono::milliseconds kDownloadDeadline{std::chrono::minutes(30)};
    // A manifest is a few hundred bytes; an installer some tens of megabytes.
    static constexpr qint64 kMaxManifestBytes = 64 * 1024;
    static constexpr qint64 kMaxInstallerBytes = 512LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kProgressPoll{300};
    static constexpr std::chrono::milliseconds kExitDelay{2'000};
    static const QString kFailedText;
    static const QStringList kInstallerArguments;

    struct Config {
        QString base;            // the download location: "<base>/latest.json", "<base>/<installer>"
        QString productVersion;  // the installed product version, e.g. "1.0.2+3"
        InstallerTrust* trust = nullptr;
        QString tempDir;
        std::function<bool(const QString& program, const QStringList& arguments)> startProcess;
        std::function<void()> endProcess;  // ends the process with exit code 0
        std::function<qint64()> nowMs;     // for the manifest's cache-busting query
        std::chrono::milliseconds manifestLimit = kManifestLimit;
        std::chrono::milliseconds downloadHeadLimit = kDownloadHeadLimit;
        std::chrono::milliseconds stallLimit = kStallLimit;
        std::chrono::milliseconds downloadDeadline = kDownloadDeadline;
        qint64 maxInstallerBytes = kMaxInstallerBytes;
        std::chrono::milliseconds progressPoll = kProgressPoll;
        std::chrono::milliseconds exitDelay = kExitDelay;
    };

    explicit Updater(Config config, QObject* parent = nullptr);
    ~Updater() override;

    // The process-wide updater, from the build settings and the registered platform services.
    static Updater& instance();

    // Reads the installed version, checks at once, then every four hours.
    void start();
    void check();
    void install();
    // Stops a download under way and returns to the offer, without an error; nothing once the
    // installer is being started.
    void cancel();

    // True when version `a` is newer than `b` (first three numbers; a "+" build part is ignored).
    static bool newer(const QString& a, const QString& b);
    // An installer name the updater will write and start: letters, digits, ".", "_" and "-" only,
    // not starting with a dot. Nothing else can name a folder, a drive, a device or a data stream.
    static bool installerNameAllowed(const QString& name);

    const QString& appKey() const { return _appKey; }
    const QString& currentVersion() const { return _currentVersion; }
    const std::optional<QString>& availableVersion() const { return _availableVersion; }
    const QString& notes() const { return _notes; }
    const std::optional<QString>& installerFile() const { return _installerFile; }
    const std::optional<double>& progress() const { return _progress; }
    const QString& error() const { return _error; }
    bool installing() const { return _installing; }

Q_SIGNALS:
    void changed();
    // A manifest check has ended, whatever it found.
    void checked();

private:
    void readManifest(const Json& manifest);
    void finishDownload(net::HttpReply* reply);
    void pollProgress();
    void fail();
    // Back to the offer, with `error` on the banner (empty: none), leaving nothing behind.
    void backToTheOffer(const QString& error);
    void removeDownloadFolder();

    Config _config;
    net::HttpClient* _network;
    QString _appKey;
    QString _currentVersion;
    std::optional<QString> _availableVersion;
    QString _notes;
    std::optional<QString> _installerFile;
    std::optional<double> _progress;
    QString _error;
    bool _installing = false;
    bool _cancelling = false;
    QTimer _timer;
    QTimer _progressTimer;
    QPointer<net::HttpReply> _download;
    QString _folder;  // made for one download, readable by this user only
    QFile _target;
    std::unique_ptr<FileHold> _hold;
    std::optional<qint64> _announcedLength;
};

// The version shown to the teacher: the product version up to a "+".
QString versionWithoutBuild(const QString& productVersion);

}  // namespace tlv
