#pragma once

#include "platform/installer_trust.h"
#include "platform/notifier.h"
#include "platform/url_launcher.h"

#include <functional>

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

class RecordingNotifier : public Notifier {
public:
    void show(const QString& title, const QString& body, std::function<void()> clicked) override {
        shown << title + QStringLiteral(" | ") + body;
        lastClick = std::move(clicked);
    }
    QStringList shown;
    std::function<void()> lastClick;
};

// A signature check with a verdict set by the test, remembering what it was asked about.
class FixedTrust : public InstallerTrust {
public:
    explicit FixedTrust(bool initial) : verdict(initial) {}
    bool trusted(const QString& path) override {
        checked << path;
        return verdict;
    }
    bool verdict;
    QStringList checked;
};

}  // namespace tlv::test
