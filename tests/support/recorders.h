#pragma once

#include "platform/download_marker.h"
#include "platform/installer_trust.h"
#include "platform/notifier.h"
#include "platform/url_launcher.h"

#include <functional>
#include <memory>

#include <QList>
#include <QStringList>
#include <QUrl>

namespace tlv::test {

// Platform services that remember what the app asked of them.
class RecordingUrls : public UrlLauncher {
public:
    bool open(const QUrl& url) override {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

class RecordingMarker : public DownloadMarker {
public:
    bool markDownloaded(const QString& path) override {
        marked << path;
        return !fails;
    }
    QStringList marked;
    bool fails = false;
};

class RecordingNotifier : public Notifier {
public:
    void show(const QString& title, const QString& body, std::function<void()> clicked) override {
        shown << title + QStringLiteral(" | ") + body;
        lastClick = std::move(clicked);
    }
    QStringList shown;
    std::function<void()> lastClick;
};

// A signature check with a verdict set by the test, remembering what it was asked about and telling
// when it holds and releases the file.
class FixedTrust : public InstallerTrust {
public:
    explicit FixedTrust(bool initial) : verdict(initial) {}
    bool trusted(const QString& path) override {
        checked << path;
        if (onCheck) onCheck(path);
        return verdict;
    }
    std::unique_ptr<FileHold> hold(const QString&) override {
        if (!canHold) return nullptr;
        if (onHold) onHold();
        return std::make_unique<Hold>(onRelease);
    }
    bool keepPrivate(const QString& folder) override {
        return canKeepPrivate && InstallerTrust::keepPrivate(folder);
    }
    bool verdict;
    bool canHold = true;
    bool canKeepPrivate = true;
    QStringList checked;
    std::function<void(const QString&)> onCheck;
    std::function<void()> onHold;
    std::function<void()> onRelease;

private:
    struct Hold : FileHold {
        explicit Hold(std::function<void()> released) : _released(std::move(released)) {}
        ~Hold() override {
            if (_released) _released();
        }
        std::function<void()> _released;
    };
};

}  // namespace tlv::test
