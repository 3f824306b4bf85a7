#pragma once

#include "base/json.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>

namespace tlv::net {
class HttpClient;
}  // namespace tlv::net

namespace tlv::call {

// One ayah of a Mushaf page, in both scripts ("" when the service gives none).
struct Verse {
    QString key;  // "2:255"
    QString uthmani;
    QString indopak;
    // The numbers of the key; 0 when it does not read as one.
    int surah() const;
    int ayah() const;
};

// The decimal digits of `n` as Arabic-Indic digits: 255 → ٢٥٥.
QString _arabicDigits(long long n);

// The verses of the Quran text service's page answer, in order; nothing when the answer is not an
// object with a "verses" list whose items all carry a text "verse_key".
std::optional<QList<Verse>> versesOf(const Json& answer);

// The pages of the 604-page Mushaf from the Quran text service, each fetched once and kept: in
// memory for the whole run, and on disk so that a class on a poor connection still turns pages it
// has seen before, even after a restart.
class MushafPages : public QObject {
    Q_OBJECT

public:
    static constexpr int kPages = 604;
    // How long the service may stay silent before a page counts as failed, and how long a page may
    // take in all: a line that sends a byte now and then must not hold the page for ever.
    static constexpr std::chrono::milliseconds kSilenceLimit{30'000};
    static constexpr std::chrono::milliseconds kDeadline{90'000};
    // A page's answer is some tens of kilobytes; anything far larger is not a page.
    static constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

    struct Config {
        QString origin;       // the Quran text service
        QString cacheFolder;  // where pages are kept between runs; empty keeps none
        std::chrono::milliseconds silenceLimit = kSilenceLimit;
        std::chrono::milliseconds deadline = kDeadline;
    };

    explicit MushafPages(Config config, QObject* parent = nullptr);
    ~MushafPages() override;

    // The process-wide pages, from the build settings and the user's cache folder.
    static MushafPages& instance();

    using Done = std::function<void(const std::optional<QList<Verse>>& verses)>;
    // The page's verses: at once from memory or disk when kept there, otherwise once the service
    // answers (nothing for a failure). `done` runs only while `receiver` is alive.
    void loadPage(int page, const QObject* receiver, Done done);

    // The page when it is kept in memory.
    const QList<Verse>* kept(int page) const;
    // How many requests went to the service.
    int requestsSent() const { return _requests; }
    QString cachePath(int page) const;

private:
    std::optional<QList<Verse>> fromDisk(int page);
    void toDisk(int page, const QList<Verse>& verses);

    Config _config;
    net::HttpClient* _network;
    std::map<int, QList<Verse>> _memory;
    int _requests = 0;
};

}  // namespace tlv::call
