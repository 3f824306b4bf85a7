#include "call/mushaf/mushaf_pages.h"

#include "base/async.h"
#include "base/build_settings.h"
#include "net/http_client.h"

#include <iterator>
#include <utility>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

Q_LOGGING_CATEGORY(lcMushaf, "tlv.mushaf")

namespace tlv::call {
namespace {

int keyPart(const QString& key, int index) {
    const QStringList parts = key.split(u':');
    if (parts.size() != 2) return 0;
    bool ok = false;
    const int number = parts[index].toInt(&ok);
    return ok && number > 0 ? number : 0;
}

// The most verses asked for per page; no page of the Mushaf holds as many.
constexpr int kMostVerses = 50;
// The version of what is kept on disk; a file of any other is fetched again.
constexpr int kCacheFormat = 1;

// The number of ayahs of each of the 114 surahs.
constexpr int kAyahs[] = {7,   286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111,
                          110, 98,  135, 112, 78,  118, 64,  77, 227, 93,  88,  69,  60, 34, 30, 73,  54,
                          45,  83,  182, 88,  75,  85,  54,  53, 89,  59,  37,  35,  38, 29, 18, 45,  60,
                          49,  62,  55,  78,  96,  29,  22,  24, 13,  14,  11,  11,  18, 12, 12, 30,  52,
                          52,  44,  28,  28,  20,  56,  40,  31, 50,  40,  46,  42,  29, 19, 36, 25,  22,
                          17,  19,  26,  30,  20,  15,  21,  11, 8,   8,   19,  5,   8,  8,  11, 11,  8,
                          3,   9,   5,   4,   7,   3,   6,   3,  5,   4,   5,   6};
static_assert(std::size(kAyahs) == 114);

// What could be a page of the Quran: some verses, at most as many as asked for, every key an ayah
// that exists, in the book's order. Only such a page is kept.
bool plausiblePage(const QList<Verse>& verses) {
    if (verses.isEmpty() || verses.size() > kMostVerses) return false;
    std::pair<int, int> previous{0, 0};
    for (const Verse& verse : verses) {
        const std::pair<int, int> at{verse.surah(), verse.ayah()};
        if (at.first < 1 || at.first > int(std::size(kAyahs)) || at.second < 1 ||
            at.second > kAyahs[at.first - 1] || at <= previous)
            return false;
        previous = at;
    }
    return true;
}

bool validPage(int page) {
    return page >= 1 && page <= MushafPages::kPages;
}

}  // namespace

int Verse::surah() const {
    return keyPart(key, 0);
}

int Verse::ayah() const {
    return keyPart(key, 1);
}

QString _arabicDigits(long long n) {
    QString digits = QString::number(n);
    for (QChar& c : digits)
        if (c.isDigit()) c = QChar(0x0660 + c.digitValue());
    return digits;
}

std::optional<QList<Verse>> versesOf(const Json& answer) {
    const Json& list = member(answer, "verses");
    if (!answer.is_object() || !list.is_array()) return std::nullopt;
    QList<Verse> verses;
    for (const Json& item : list) {
        const auto key = textField(item, "verse_key");
        if (!key) return std::nullopt;
        verses << Verse{*key, textField(item, "text_uthmani").value_or(QString()),
                        textField(item, "text_indopak").value_or(QString())};
    }
    return verses;
}

MushafPages::MushafPages(Config config, QObject* parent)
    : QObject(parent), _config(std::move(config)), _network(new net::HttpClient(this)) {}

MushafPages::~MushafPages() = default;

MushafPages& MushafPages::instance() {
    static MushafPages* pages = [] {
        const QString origin = buildSettings().quranOrigin;
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // A folder per service, so pages of one (say a demo's) never stand in for another's.
        const QString service = QString::fromLatin1(
            QCryptographicHash::hash(origin.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
        return new MushafPages(
            Config{origin, cache.isEmpty() ? QString() : cache + QStringLiteral("/mushaf/") + service}, qApp);
    }();
    return *pages;
}

const QList<Verse>* MushafPages::kept(int page) const {
    const auto it = _memory.find(page);
    return it == _memory.end() ? nullptr : &it->second;
}

QString MushafPages::cachePath(int page) const {
    if (_config.cacheFolder.isEmpty() || !validPage(page)) return {};
    return QDir(_config.cacheFolder).filePath(QStringLiteral("page-%1.json").arg(page));
}

std::optional<QList<Verse>> MushafPages::fromDisk(int page) {
    const QString path = cachePath(page);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    const auto json = parseJson(bytes.toStdString());
    const bool current = json && integerOf(member(*json, "format")) == kCacheFormat;
    auto verses = current ? versesOf(*json) : std::nullopt;
    if (!verses || !plausiblePage(*verses)) {
        // Cut short, spoilt, or kept by another version: it is fetched again.
        qCWarning(lcMushaf) << "ignoring a damaged cached Mushaf page" << page;
        QFile::remove(path);
        return std::nullopt;
    }
    return verses;
}

void MushafPages::toDisk(int page, const QList<Verse>& verses) {
    const QString path = cachePath(page);
    if (path.isEmpty() || !QDir().mkpath(_config.cacheFolder)) return;
    // Only what a page is read back from, under the format's version.
    Json list = Json::array();
    for (const Verse& verse : verses)
        list.push_back({{"verse_key", toStdString(verse.key)},
                        {"text_uthmani", toStdString(verse.uthmani)},
                        {"text_indopak", toStdString(verse.indopak)}});
    const Json kept = {{"format", kCacheFormat}, {"verses", std::move(list)}};
    const QByteArray bytes = QByteArray::fromStdString(dumpJson(kept));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qCWarning(lcMushaf) << "could not keep Mushaf page" << page << "on disk";
}

void MushafPages::loadPage(int page, const QObject* receiver, Done done) {
    Continuation<const std::optional<QList<Verse>>&> finished(receiver, std::move(done));
    if (const QList<Verse>* verses = kept(page)) return finished(*verses);
    if (!validPage(page)) return finished(std::nullopt);
    if (auto verses = fromDisk(page)) {
        _memory[page] = *verses;
        return finished(*verses);
    }

    ++_requests;
    // The limit is mostly on silence: a slow line that keeps sending still gets its page, a dead
    // one gives up.
    const net::HttpBounds bounds{kMaxPageBytes, _config.silenceLimit, _config.silenceLimit, _config.deadline};
    net::HttpReply* reply = _network->get(
        QUrl(_config.origin + QStringLiteral("/api/v4/verses/by_page/%1").arg(page) +
             QStringLiteral("?fields=text_uthmani,text_indopak&per_page=%1&words=false").arg(kMostVerses)),
        bounds);
    connect(reply, &net::HttpReply::finished, this, [this, reply, page, finished] {
        reply->deleteLater();
        if (!reply->succeeded() || reply->status() != 200) return finished(std::nullopt);
        const QByteArray bytes = reply->readAll();
        const auto json = parseJson(bytes.toStdString());
        auto verses = json ? versesOf(*json) : std::nullopt;
        if (!verses) return finished(std::nullopt);
        // What is no page of the Quran (none, too many, or unknown keys) is shown as sent, never kept.
        if (plausiblePage(*verses)) {
            _memory[page] = *verses;
            toDisk(page, *verses);
        }
        finished(*verses);
    });
}

}  // namespace tlv::call
