/*
 * Looks for a newer version, downloads its installer, checks it and starts it. start runs check
 * and repeats it on a timer; readManifest turns an acceptable answer into an offer. install then
 * opens a private folder and streams the file into it, and finishDownload checks the result and
 * hands over to the installer. Every failure or cancel after install has begun goes through
 * backToTheOffer, which clears the files and keeps the offer. An empty _progress means idle, and
 * changed tells listeners to read the state again.
 */
#include "desktop/updater.h"

#include "base/build_settings.h"
#include "base/file_names.h"
#include "net/http_client.h"
#include "platform/installer_trust.h"
#include "platform/platform_services.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace tlv {
namespace {

// As browsers do: the update host may move its files elsewhere, never from HTTPS to HTTP.
constexpr bool kFollowRedirects = true;

// Drops what follows a plus sign and reads up to three numbers, with 0 for a missing or unreadable
// one: "1.4.2+57" gives 1, 4, 2 and "2.1" gives 2, 1, 0.
std::array<long long, 3> versionNumbers(const QString& version) {
    const QString plain = version.left(version.indexOf(u'+') < 0 ? version.size() : version.indexOf(u'+'));
    const QStringList pieces = plain.split(u'.');
    std::array<long long, 3> numbers{0, 0, 0};
    for (qsizetype i = 0; i < 3 && i < pieces.size(); ++i) {
        bool ok = false;
        const long long number = pieces[i].toLongLong(&ok);
        numbers[size_t(i)] = ok ? number : 0;
    }
    return numbers;
}

// A text, or "" for null; nothing for any other type (the manifest is then not used).
std::optional<QString> textOrEmpty(const Json& manifest, const char* key) {
    const Json* value = field(manifest, key);
    if (!value || value->is_null()) return QString();
    if (!value->is_string()) return std::nullopt;
    return toQString(value->get_ref<const std::string&>());
}

}  // namespace

const QString Updater::kFailedText =
    QStringLiteral("The update couldn't download. Check the internet connection and try again.");
const QStringList Updater::kInstallerArguments = {
    QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART"),
    QStringLiteral("/CLOSEAPPLICATIONS")};

QString versionWithoutBuild(const QString& productVersion) {
    const qsizetype plus = productVersion.indexOf(u'+');
    return plus < 0 ? productVersion : productVersion.left(plus);
}

Updater::Updater(Config config, QObject* parent)
    : QObject(parent), _config(std::move(config)), _network(new net::HttpClient(this)) {
    connect(&_timer, &QTimer::timeout, this, &Updater::check);
    connect(&_progressTimer, &QTimer::timeout, this, &Updater::pollProgress);
}

Updater::~Updater() {
    if (_download) _download->abort();
}

Updater& Updater::instance() {
    static Updater* updater = [] {
        Config config;
        config.base = buildSettings().updateBase;
        config.productVersion = platformServices().productVersion.isEmpty()
                                    ? buildSettings().version
                                    : platformServices().productVersion;
        config.trust = platformServices().installerTrust;
        config.tempDir = QDir::tempPath();
        config.startProcess = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
        config.endProcess = [] { QCoreApplication::exit(0); };
        config.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
        return new Updater(std::move(config), qApp);
    }();
    return *updater;
}

// Compares as numbers from the left, so 1.10.0 is newer than 1.9.3, which a comparison of texts
// would deny. Equal versions are not newer.
bool Updater::newer(const QString& a, const QString& b) {
    const auto left = versionNumbers(a);
    const auto right = versionNumbers(b);
    for (size_t i = 0; i < 3; ++i)
        if (left[i] != right[i]) return left[i] > right[i];
    return false;
}

// The name becomes part of a local path and of an address, so it may hold no slash and may not
// begin with a dot: "setup-1.4.exe" passes and "../setup.exe" does not. \z is used because $ would
// also accept a line break at the end.
bool Updater::installerNameAllowed(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("\\A[A-Za-z0-9_-][A-Za-z0-9._-]*\\z"));
    // Windows drops a trailing dot, and device names are no files.
    return allowed.match(name).hasMatch() && !name.endsWith(u'.') && !isWindowsDeviceName(name);
}

// The key and the current version must be set before the first check, since readManifest reads
// both.
void Updater::start() {
    _appKey = QStringLiteral("teacher");
    _currentVersion = versionWithoutBuild(_config.productVersion);
    check();
    // The first check runs now; the next ones every four hours.
    _timer.start(kCheckEvery);
}

void Updater::check() {
    const qint64 now = _config.nowMs ? _config.nowMs() : QDateTime::currentMSecsSinceEpoch();
    const auto limit = _config.manifestLimit;
    // The time in the query makes the address differ from check to check, so a cached manifest is
    // not given back.
    net::HttpReply* reply =
        _network->get(QUrl(_config.base + QStringLiteral("/latest.json?t=") + QString::number(now)),
                      {kMaxManifestBytes, limit, limit, limit}, kFollowRedirects);
    connect(reply, &net::HttpReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A failed check changes nothing, and an earlier offer stays. checked is emitted either
        // way.
        if (reply->succeeded() && reply->status() == 200) {
            const auto manifest = parseJson(reply->readAll().toStdString());
            if (manifest && manifest->is_object()) readManifest(*manifest);
        }
        Q_EMIT checked();
    });
}

void Updater::readManifest(const Json& manifest) {
    const auto version = textOrEmpty(manifest, "version");
    const auto notes = textOrEmpty(manifest, "notes");
    const Json* apps = field(manifest, "apps");
    const auto file = apps ? textField(*apps, _appKey.toUtf8().constData()) : std::nullopt;
    // All conditions are tested before any field is written, so an unusable manifest can't leave
    // half of a new offer mixed with the old one.
    if (!version || !notes || !file || !installerNameAllowed(*file) || !newer(*version, _currentVersion))
        return;
    _availableVersion = *version;
    _notes = *notes;
    _installerFile = *file;
    Q_EMIT changed();
}

void Updater::install() {
    // _progress also serves as the busy mark: it is set just below, before any request, so a
    // second click during a download does nothing.
    if (!_installerFile || _progress) return;
    _error.clear();
    _progress = 0.0;
    Q_EMIT changed();

    // A folder of its own, not the shared temporary folder: no other user's process can put or swap
    // a file where the installer is written, checked and started.
    QTemporaryDir folder(QDir(_config.tempDir).filePath(QStringLiteral("tlv-update-XXXXXX")));
    if (!folder.isValid()) return fail();
    // The QTemporaryDir object ends with this method while the download is still running, and
    // would take the folder with it. From here removeDownloadFolder is responsible for it.
    folder.setAutoRemove(false);
    _folder = folder.path();
    if (!_config.trust || !_config.trust->keepPrivate(_folder)) return fail();
    _target.setFileName(QDir(_folder).filePath(*_installerFile));
    if (!_target.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail();

    const QString url = _config.base + u'/' + QString::fromUtf8(QUrl::toPercentEncoding(*_installerFile));
    // Clears the length of an earlier download, which would otherwise be used for this one if the
    // server sends none.
    _announcedLength.reset();
    // First the head, then every piece of the body must come within the limits.
    const net::HttpBounds bounds{_config.maxInstallerBytes, _config.downloadHeadLimit, _config.stallLimit,
                                 _config.downloadDeadline};
    net::HttpReply* reply = _network->get(QUrl(url), bounds, kFollowRedirects);
    _download = reply;
    connect(reply, &net::HttpReply::headReceived, this, [this, reply] {
        if (reply->status() != 200) return reply->abort();
        bool known = false;
        const qint64 length = reply->header("Content-Length").toLongLong(&known);
        // Without a readable length the progress stays at 0 and the size check at the end is
        // skipped.
        if (known) _announcedLength = length;
        _progressTimer.start(_config.progressPoll);
    });
    connect(reply, &net::HttpReply::readyRead, this, [this, reply] {
        const QByteArray chunk = reply->readAll();
        // A short write, as on a full disk, ends the download instead of leaving a gap in the
        // file.
        if (_target.write(chunk) != chunk.size()) reply->abort();
    });
    connect(reply, &net::HttpReply::finished, this, [this, reply] { finishDownload(reply); });
}

void Updater::pollProgress() {
    if (!_announcedLength || *_announcedLength <= 0 || !_target.isOpen()) return;
    // The size is read from the file system, which doesn't see bytes still in the file's buffer.
    // With 30 MB on disk of 120 MB announced, the share is 0.25.
    _target.flush();
    const double share = double(QFileInfo(_target.fileName()).size()) / double(*_announcedLength);
    _progress = std::clamp(share, 0.0, 1.0);
    Q_EMIT changed();
}

void Updater::finishDownload(net::HttpReply* reply) {
    reply->deleteLater();
    _progressTimer.stop();
    // Tested before the result, because a cancelled reply would otherwise be reported as a
    // failure. The exchange also clears the flag for the next download.
    if (std::exchange(_cancelling, false)) return backToTheOffer({});
    if (!reply->succeeded() || reply->status() != 200) return fail();
    // Takes the bytes that no readyRead has collected. Closing the file afterwards makes its size
    // on disk final for the comparison below.
    const QByteArray rest = reply->readAll();
    if (_target.write(rest) != rest.size()) return fail();
    _target.close();

    const qint64 size = QFileInfo(_target.fileName()).size();
    if (_announcedLength && *_announcedLength >= 1 && size != *_announcedLength) return fail();
    if (!_config.trust) return fail();
    // Held from before the check until the installer has started: what was checked is what runs.
    _hold = _config.trust->hold(_target.fileName());
    if (!_hold || !_config.trust->trusted(_target.fileName())) return fail();

    _progress = 1.0;
    _installing = true;
    Q_EMIT changed();
    const bool started =
        _config.startProcess && _config.startProcess(_target.fileName(), kInstallerArguments);
    _hold.reset();
    if (!started) return fail();
    // The download folder is left in place on this path, because the installer is running from it.
    QTimer::singleShot(_config.exitDelay, this, [this] {
        if (_config.endProcess) _config.endProcess();
    });
}

void Updater::cancel() {
    if (!_download || _installing) return;
    // Set before the abort, since finishDownload may run during that call and needs to tell a
    // cancel from a failure.
    _cancelling = true;
    _download->abort();
}

void Updater::fail() {
    backToTheOffer(kFailedText);
}

// Closes and releases the file before removing it, as Windows doesn't delete a file that is open.
// The offered version and file name are kept, so install can be called again. An empty error means
// the user cancelled.
void Updater::backToTheOffer(const QString& error) {
    _progressTimer.stop();
    _hold.reset();
    if (_target.isOpen()) _target.close();
    // Nothing half-downloaded or unverified stays behind to be started by anyone.
    if (!_target.fileName().isEmpty()) QFile::remove(_target.fileName());
    removeDownloadFolder();
    _progress.reset();
    _installing = false;
    _error = error;
    Q_EMIT changed();
}

void Updater::removeDownloadFolder() {
    // An empty path would make QDir mean the working folder, and the next line would delete that.
    // Clearing the path at the end makes a repeated call harmless.
    if (_folder.isEmpty()) return;
    QDir(_folder).removeRecursively();
    _folder.clear();
}

}  // namespace tlv
