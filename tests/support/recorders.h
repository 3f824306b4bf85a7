#pragma once

#include "platform/download_marker.h"
#include "platform/installer_trust.h"
#include "platform/notifier.h"
#include "platform/platform_services.h"
#include "platform/stay_awake.h"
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

// Stands in for the platform's way of keeping the computer awake while it lives, noting each hold
// and release.
class RecordingStayAwake : public StayAwake {
public:
    RecordingStayAwake() : _before(platformServices()) {
        PlatformServices services = _before;
        services.stayAwake = this;
        registerPlatformServices(services);
    }
    ~RecordingStayAwake() override { registerPlatformServices(_before); }
    RecordingStayAwake(const RecordingStayAwake&) = delete;
    RecordingStayAwake& operator=(const RecordingStayAwake&) = delete;

    void hold(const QString&) override { calls << QStringLiteral("hold"); }
    void release() override { calls << QStringLiteral("release"); }
    QStringList calls;

private:
    PlatformServices _before;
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
