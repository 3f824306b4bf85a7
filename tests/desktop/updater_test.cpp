/*
 * Checks the updater from comparing versions to starting the installer. start() fetches the
 * manifest and a usable one becomes the offer; install() then downloads the named file into a
 * folder of its own, has the trust object check it, starts it, and ends the process after a delay.
 * The plain functions are tested first, then manifests from a scripted server, then downloads. The
 * download tests wait on two values: progress() is empty when no install is under way, and
 * installing() is true once the installer has started.
 */
#include "desktop/updater.h"

#include "demo_academy.h"
#include "desktop/update_banner.h"
#include "http_server.h"
#include "platform/installer_trust.h"
#include "recorders.h"
#include "signed_in.h"
#include "wait.h"

#include <atomic>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

TEST(UpdaterVersions, Newer) {
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"1.0.2+4", "1.0.2", false}, {"1.0.3", "1.0.2", true},  {"1.1", "1.0.2", true},
        {"1.0.10", "1.0.9", true},   {"2", "1.9.9", true},      {"1.0.2+7", "1.0.2", false},
        {"1.0.2.9", "1.0.2", false}, {"1.0.2", "1.0.3", false}, {"1.x.3", "1.0.2", true},
        {"", "0.0.0", false},        {"0.0.1", "", true},       {"1.0.2", "1.0.2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Updater::newer(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.newer)
            << c.a << " vs " << c.b;
}

TEST(UpdaterVersions, InstalledVersionStopsAtThePlus) {
    EXPECT_EQ(versionWithoutBuild(QStringLiteral("1.0.2+3")), QStringLiteral("1.0.2"));
    EXPECT_EQ(versionWithoutBuild(QStringLiteral("1.0.2")), QStringLiteral("1.0.2"));
}

// The name comes from the server's manifest and becomes part of a local path, so it must not be
// able to point outside the download folder or at something other than a plain file.
TEST(UpdaterFiles, OnlyPlainInstallerNames) {
    // Two dots inside a longer name are harmless, and neither an extension nor a letter at the
    // start is required.
    for (const char* name : {"TilavoTeacher-Setup-1.1.0.exe", "setup.exe", "a..b.exe", "Setup_2", "-x.exe"})
        EXPECT_TRUE(Updater::installerNameAllowed(QString::fromUtf8(name))) << name;
    // Windows drops trailing dots and spaces, so such a file would get another name on disk, and
    // it treats NUL and COM1 as devices even with an extension. U+202E reverses the text shown
    // after it, which can disguise an extension.
    for (const char* name :
         {"", ".", "..", "../setup.exe", "dir/setup.exe", "C:\\setup.exe", "..\\x.exe",
          // A drive-relative name, a data stream, a hidden name, a trailing dot, spaces, devices.
          "C:x.exe", "a.exe:s", ".setup.exe", "setup.exe.", "set up.exe", "setup.exe ", "NUL.exe", "com1.exe",
          "s\u00e9tup.exe", "setup\u202Eexe.txt", "setup.exe\n"})
        EXPECT_FALSE(Updater::installerNameAllowed(QString::fromUtf8(name))) << name;
}

TEST(UpdateBannerText, MainLine) {
    const QString v = QStringLiteral("1.1.0");
    const QString mine = QStringLiteral("1.0.2");
    EXPECT_EQ(bannerMainLine(v, mine, std::nullopt, false),
              QStringLiteral("Version 1.1.0 is ready (you have 1.0.2)."));
    // The percentage is rounded, not cut: 0.456 gives 45.6, shown as 46.
    EXPECT_EQ(bannerMainLine(v, mine, 0.456, false), QStringLiteral("Downloading version 1.1.0… 46%"));
    EXPECT_EQ(bannerMainLine(v, mine, 0.0, false), QStringLiteral("Downloading version 1.1.0… 0%"));
    // The installing flag wins over the progress, which is still set to 1.0 at that point;
    // otherwise the line would say 100% downloaded.
    EXPECT_EQ(bannerMainLine(v, mine, 1.0, true),
              QStringLiteral("Installing version 1.1.0… the app reopens by itself."));
}

// Manifest cases against a server that answers whatever the test says.
class UpdaterManifest : public ::testing::Test {
protected:
    void SetUp() override {
        server.routes().Get("/media/downloads/latest.json",
                            [this](const httplib::Request&, httplib::Response& r) {
                                // The handler runs on a server thread while the test's thread may
                                // be in answer(), so both take the mutex before they touch the
                                // status and the body.
                                std::lock_guard lock(mutex);
                                r.status = status;
                                r.set_content(manifest, "application/json");
                            });
        server.start();
    }

    // Returns only after the check has ended, whatever its result. That is what lets a test read
    // an empty availableVersion() as a refusal and not as an answer still on its way.
    std::unique_ptr<Updater> started() {
        // No trust object or temporary folder is set: the tests on this fixture stop at the offer
        // and do not call install().
        Updater::Config config;
        config.base = QString::fromStdString(server.origin()) + QStringLiteral("/media/downloads");
        config.productVersion = QStringLiteral("1.0.2+3");
        // A fixed clock makes the query of the manifest request predictable for AsksPastCaches.
        config.nowMs = [] { return qint64(1765000000123); };
        auto updater = std::make_unique<Updater>(config);
        bool checked = false;
        QObject::connect(updater.get(), &Updater::checked, [&checked] { checked = true; });
        updater->start();
        EXPECT_TRUE(test::waitFor([&] { return checked; }));
        return updater;
    }

    void answer(int code, std::string body) {
        std::lock_guard lock(mutex);
        status = code;
        manifest = std::move(body);
    }

    test::HttpServer server;
    std::mutex mutex;
    int status = 200;
    std::string manifest;
};

TEST_F(UpdaterManifest, OffersANewerTeacherVersion) {
    answer(200,
           R"({"version":"1.1.0+12","apps":{"student":"s.exe","teacher":"t-1.1.0.exe"},"notes":"Faster."})");
    auto updater = started();
    EXPECT_EQ(updater->appKey(), QStringLiteral("teacher"));
    // The installed version 1.0.2+3 loses its build here, while the offered version keeps its own.
    EXPECT_EQ(updater->currentVersion(), QStringLiteral("1.0.2"));
    EXPECT_EQ(updater->availableVersion(), QStringLiteral("1.1.0+12"));
    EXPECT_EQ(updater->installerFile(), QStringLiteral("t-1.1.0.exe"));
    EXPECT_EQ(updater->notes(), QStringLiteral("Faster."));

    // The request for the manifest carries neither the app header nor a session token. Its path is
    // compared without the query, which AsksPastCaches checks through target.
    const auto request = server.received(1).back();
    EXPECT_EQ(request.path, "/media/downloads/latest.json");
    EXPECT_EQ(request.headers.count("X-TLV-App"), 0u);
    EXPECT_EQ(request.headers.count("X-Session-Token"), 0u);
}

TEST_F(UpdaterManifest, AsksPastCaches) {
    answer(200, "{}");
    started();
    // The clock's milliseconds go into the query, so the address differs from one check to the
    // next and a cache cannot answer with an older manifest.
    EXPECT_EQ(server.received(1).back().target, "/media/downloads/latest.json?t=1765000000123");
}

TEST_F(UpdaterManifest, NothingIsOfferedForUnusableManifests) {
    // Each body has one flaw that must sink the whole offer: a missing or wrongly typed field, a
    // file name that is not plain, or a version that is not newer. 1.0.2+9 belongs to the last
    // kind, since only the build differs from the installed 1.0.2+3. Notes of the wrong type
    // refuse the manifest too, although missing notes do not.
    const char* manifests[] = {
        R"({"version":"1.1.0","notes":"x"})",
        R"({"version":"1.1.0","apps":{"student":"s.exe"}})",
        R"({"version":"1.1.0","apps":{"teacher":7}})",
        R"({"version":"1.1.0","apps":{"teacher":"../evil.exe"}})",
        R"({"version":"1.1.0","apps":{"teacher":"dir\\evil.exe"}})",
        R"({"version":"1.1.0","apps":{"teacher":".."}})",
        R"({"version":"1.1.0","apps":{"teacher":"C:x.exe"}})",
        R"({"version":"1.1.0","apps":{"teacher":"t.exe:stream"}})",
        R"({"version":"1.0.2+9","apps":{"teacher":"t.exe"}})",
        R"({"version":null,"apps":{"teacher":"t.exe"}})",
        R"({"version":110,"apps":{"teacher":"t.exe"}})",
        R"({"version":"1.1.0","apps":{"teacher":"t.exe"},"notes":["x"]})",
        R"(["not", "an", "object"])",
        "not json",
    };
    for (const char* body : manifests) {
        SCOPED_TRACE(body);
        answer(200, body);
        auto updater = started();
        EXPECT_FALSE(updater->availableVersion().has_value());
    }
    // The body alone would be a valid offer of 9.0.0, so only the status can be the reason for
    // refusing it.
    answer(500, R"({"version":"9.0.0","apps":{"teacher":"t.exe"}})");
    EXPECT_FALSE(started()->availableVersion().has_value());
}

TEST_F(UpdaterManifest, AManifestOverItsSizeLimitIsNotRead) {
    // The notes alone fill the limit, so the JSON around them takes the body over it. Everything
    // else in it is valid, which leaves the size as the only reason to refuse.
    const std::string notes(size_t(Updater::kMaxManifestBytes), 'n');
    answer(200, R"({"version":"1.1.0","apps":{"teacher":"t.exe"},"notes":")" + notes + R"("})");
    EXPECT_FALSE(started()->availableVersion().has_value());
}

TEST_F(UpdaterManifest, MissingNotesAreEmpty) {
    answer(200, R"({"version":"1.1","apps":{"teacher":"t.exe"}})");
    auto updater = started();
    EXPECT_EQ(updater->availableVersion(), QStringLiteral("1.1"));
    EXPECT_EQ(updater->notes(), QString());
}

// Downloads against the demo academy's download location.
class UpdaterInstall : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        Updater::Config config = test::demoDownloads(server, trust, temp.path());
        // Records the call in place of starting a process: the program comes first in the list,
        // then its arguments. The flag is read at the time of the call, so a test can still make
        // the start fail after SetUp.
        config.startProcess = [this](const QString& program, const QStringList& arguments) {
            started << program << arguments;
            return startWorks;
        };
        config.endProcess = [this] { ++ended; };
        config.progressPoll = 50ms;
        // Short, so that a test soon sees the end of the process, but not zero, so that it can
        // also see that the end does not come at once.
        config.exitDelay = 100ms;
        updater = std::make_unique<Updater>(config);
        // Keeps the values reported during an install; changes that come without a progress value
        // are skipped.
        QObject::connect(updater.get(), &Updater::changed, [this] {
            if (updater->progress()) progressSeen << *updater->progress();
        });
        updater->start();
        // install() needs the offer, so no test body begins before the manifest has been read.
        ASSERT_TRUE(test::waitFor([&] { return updater->installerFile().has_value(); }));
    }

    // Where the installer was written: in a folder made for the download.
    QString target() const {
        // The folder's name is made for each download, so it is found by listing. With none or
        // several, the text returned matches no path, and the comparison in the test fails.
        const QStringList folders = QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (folders.size() != 1) return QStringLiteral("(no download folder)");
        return QDir(temp.path())
            .filePath(folders[0] + u'/' + QString::fromStdString(demo::DemoAcademy::kInstallerName));
    }
    // Looks at the whole temporary folder, so an empty download folder left behind fails as well
    // as a partial file.
    bool nothingLeft() const { return QDir(temp.path()).isEmpty(); }
    // True once an install has ended either way: a failure clears the progress, while a success
    // keeps it and sets installing().
    bool settled() const { return !updater->progress() || updater->installing(); }

    demo::DemoAcademy server;
    test::FixedTrust trust{true};
    QTemporaryDir temp;
    QStringList started;
    bool startWorks = true;
    int ended = 0;
    // Declared after the server, the trust object and the folder, so it is destroyed before them;
    // the updater works with all three.
    std::unique_ptr<Updater> updater;
    QList<double> progressSeen;
};

TEST_F(UpdaterInstall, DownloadsChecksStartsTheInstallerAndEnds) {
    updater->install();
    // Set within install() itself, before the event loop runs, so the user sees the download begin
    // at once.
    EXPECT_EQ(updater->progress(), 0.0);
    ASSERT_TRUE(test::waitFor([&] { return updater->installing(); }, 20s));
    EXPECT_EQ(updater->progress(), 1.0);
    EXPECT_EQ(QFileInfo(target()).size(), qint64(demo::DemoAcademy::installerSize()));
    // The file that was checked and the file that is started must be the same path.
    EXPECT_EQ(trust.checked, QStringList{target()});
    EXPECT_EQ(started,
              QStringList({target(), "/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/CLOSEAPPLICATIONS"}));
    EXPECT_EQ(ended, 0);  // not at once: the installer gets its two seconds
    ASSERT_TRUE(test::waitFor([&] { return ended == 1; }));
    // Progress climbed in between, never past the whole.
    EXPECT_TRUE(
        std::any_of(progressSeen.begin(), progressSeen.end(), [](double p) { return p > 0 && p < 1; }));
    EXPECT_TRUE(
        std::all_of(progressSeen.begin(), progressSeen.end(), [](double p) { return p >= 0 && p <= 1; }));
}

TEST_F(UpdaterInstall, ASecondInstallWhileDownloadingIsIgnored) {
    updater->install();
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return settled(); }, 20s));
    // The server counts a download once it has finished sending it, which may be just after the
    // client has read it.
    const std::string installer = "/media/downloads/" + demo::DemoAcademy::kInstallerName;
    EXPECT_TRUE(test::waitFor([&] { return server.requestsTo(installer) >= 1; }));
    // The condition is never true, so this is a plain pause with the event loop running. It gives
    // a second download time to be counted before the exact comparison.
    test::waitFor([] { return false; }, 200ms);
    EXPECT_EQ(server.requestsTo(installer), 1);
}

TEST_F(UpdaterInstall, BrokenDownloadFailsAndKeepsTheOffer) {
    // Set after SetUp has read the manifest, so the offer stands and only the download breaks.
    server.setBrokenDownloads(true);
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return settled(); }, 20s));
    EXPECT_FALSE(updater->progress().has_value());
    EXPECT_EQ(updater->error(), Updater::kFailedText);
    EXPECT_TRUE(updater->availableVersion().has_value());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(nothingLeft());

    // "Update now" again, and this time it goes through.
    server.setBrokenDownloads(false);
    updater->install();
    // The old error is cleared as soon as the new attempt begins, not when it succeeds.
    EXPECT_EQ(updater->error(), QString());
    ASSERT_TRUE(test::waitFor([&] { return updater->installing(); }, 20s));
}

TEST_F(UpdaterInstall, RefusedSignatureDeletesTheFileAndFails) {
    trust.verdict = false;
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return settled(); }, 20s));
    EXPECT_EQ(updater->error(), Updater::kFailedText);
    // The download itself was complete: the check ran once, and its refusal alone led to the
    // deletion and the error.
    EXPECT_EQ(trust.checked.size(), 1);
    EXPECT_TRUE(nothingLeft());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(updater->installing());
}

TEST_F(UpdaterInstall, TheInstallerIsWrittenInAFolderOnlyThisUserCanReach) {
    QString checkedFolder;
    QFileDevice::Permissions permissions;
    // The folder is looked at during the check, when the installer is on disk but has not been
    // started.
    trust.onCheck = [&](const QString& path) {
        checkedFolder = QFileInfo(path).absolutePath();
        permissions = QFileInfo(checkedFolder).permissions();
    };
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return updater->installing(); }, 20s));
    // The download folder must be a direct child of the temporary folder and not that folder
    // itself, which other users may share.
    EXPECT_NE(QDir(checkedFolder), QDir(temp.path()));
    EXPECT_EQ(QFileInfo(checkedFolder).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
#ifndef Q_OS_WIN
    // The mask keeps only the bits for the group and for others, and none may be set; a mode of
    // 0700 passes and 0750 does not. On Windows access is ruled by lists that these bits do not
    // describe.
    EXPECT_EQ(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
#endif
}

TEST_F(UpdaterInstall, TheInstallerIsHeldFromTheCheckUntilItHasStarted) {
    QStringList events;
    trust.onHold = [&] { events << QStringLiteral("held"); };
    trust.onRelease = [&] { events << QStringLiteral("released"); };
    trust.onCheck = [&](const QString&) { events << QStringLiteral("checked"); };
    // The callbacks are handed over when an updater is made, so a different startProcess needs a
    // new updater.
    updater.reset();
    Updater::Config config = test::demoDownloads(server, trust, temp.path());
    config.startProcess = [&](const QString&, const QStringList&) {
        events << QStringLiteral("started");
        return true;
    };
    updater = std::make_unique<Updater>(config);
    updater->start();
    ASSERT_TRUE(test::waitFor([&] { return updater->installerFile().has_value(); }));
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return updater->installing(); }, 20s));
    // The hold comes before the check and ends after the start, so the file cannot be swapped
    // between being checked and being run. Any other order would open that gap.
    EXPECT_EQ(events, QStringList({"held", "checked", "started", "released"}));
}

TEST_F(UpdaterInstall, NothingIsDownloadedToAFolderOthersCouldReach) {
    trust.canKeepPrivate = false;
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return !updater->progress().has_value(); }));
    EXPECT_EQ(updater->error(), Updater::kFailedText);
    // Not one request: the refusal comes before the download, not after it.
    EXPECT_EQ(server.requestsTo("/media/downloads/" + demo::DemoAcademy::kInstallerName), 0);
    EXPECT_TRUE(nothingLeft());
}

TEST_F(UpdaterInstall, AFileThatCannotBeHeldIsNotStarted) {
    trust.canHold = false;
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return settled(); }, 20s));
    EXPECT_EQ(updater->error(), Updater::kFailedText);
    // Without the hold a good verdict would say nothing about the file that is later started, so
    // the install must fail here.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(nothingLeft());
}

TEST_F(UpdaterInstall, AStalledDownloadFailsAndOffersItAgain) {
    // The replacement is made from fresh settings and is not tied to the fixture's started, ended
    // and progressSeen.
    updater.reset();
    Updater::Config config = test::demoDownloads(server, trust, temp.path());
    config.stallLimit = 400ms;
    updater = std::make_unique<Updater>(config);
    updater->start();
    ASSERT_TRUE(test::waitFor([&] { return updater->installerFile().has_value(); }));

    // The server sends a quarter and then goes quiet, so no bytes arrive for longer than the 400
    // ms allowed.
    server.holdDownloadsAt(0.25);
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return !updater->progress().has_value(); }, 20s));
    EXPECT_EQ(updater->error(), Updater::kFailedText);
    EXPECT_TRUE(updater->availableVersion().has_value());
    // A partial file must not reach the signature check at all.
    EXPECT_TRUE(trust.checked.isEmpty());
    EXPECT_TRUE(nothingLeft());

    server.holdDownloadsAt(1.0);
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return updater->installing(); }, 20s));
}

// An installer larger than any the app ships, or one that trickles past the deadline, fails.
TEST_F(UpdaterInstall, AnInstallerOverItsSizeLimitOrPastItsDeadlineFails) {
    // Each row can fail for one reason only. The first sets the limit one byte below the
    // installer's size and lets the download run freely with 60 s to spare. The second keeps the
    // normal size limit but holds the download at a quarter, so it cannot finish within 500 ms.
    const struct {
        const char* name;
        qint64 maxBytes;
        std::chrono::milliseconds deadline;
        double holdAt;
    } cases[] = {{"too large", qint64(demo::DemoAcademy::installerSize()) - 1, 60s, 1.0},
                 {"past the deadline", Updater::kMaxInstallerBytes, 500ms, 0.25}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        updater.reset();
        Updater::Config config = test::demoDownloads(server, trust, temp.path());
        config.maxInstallerBytes = row.maxBytes;
        config.downloadDeadline = row.deadline;
        updater = std::make_unique<Updater>(config);
        updater->start();
        ASSERT_TRUE(test::waitFor([&] { return updater->installerFile().has_value(); }));
        server.holdDownloadsAt(row.holdAt);
        updater->install();
        // Well before the silence limit of 30 s.
        ASSERT_TRUE(test::waitFor([&] { return !updater->progress().has_value(); }, 10s));
        EXPECT_EQ(updater->error(), Updater::kFailedText);
        EXPECT_TRUE(trust.checked.isEmpty());
        EXPECT_TRUE(nothingLeft());
        // The server is shared by the rows, so the hold is lifted before the next one.
        server.holdDownloadsAt(1.0);
    }
}

TEST_F(UpdaterInstall, FailedProcessStartFails) {
    startWorks = false;
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return !updater->error().isEmpty(); }, 20s));
    EXPECT_FALSE(updater->installing());
    // Three times the exit delay of 100 ms: an end scheduled in spite of the failed start would
    // have come by now.
    test::waitFor([] { return false; }, 300ms);
    EXPECT_EQ(ended, 0);
}

TEST(UpdaterInstallFailures, NotFoundAndWrongLengthFail) {
    test::HttpServer server;
    // Written by the test and read by the handler on a server thread, hence atomic.
    std::atomic<int> mode = 0;
    server.routes().Get("/d/latest.json", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"version":"2.0.0","apps":{"teacher":"setup.exe"}})", "application/json");
    });
    server.routes().Get("/d/setup.exe", [&mode](const httplib::Request&, httplib::Response& r) {
        if (mode == 0) {
            r.status = 404;
            return;
        }
        // Announces more than it sends before the connection ends.
        r.set_content_provider(100, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                   // The first call sends 50 of the 100 bytes announced; the next
                                   // begins at offset 50 and gives up, which ends the connection
                                   // early. The client must notice the short length.
                                   if (offset >= 50) return false;
                                   return sink.write(std::string(50, 'x').data(), 50);
                               });
    });
    server.start();
    test::FixedTrust trust(true);
    QTemporaryDir temp;
    Updater::Config config;
    config.base = QString::fromStdString(server.origin()) + QStringLiteral("/d");
    config.productVersion = QStringLiteral("1.0.2+3");
    config.trust = &trust;
    config.tempDir = temp.path();
    config.startProcess = [](const QString&, const QStringList&) { return true; };
    Updater updater(config);
    updater.start();
    ASSERT_TRUE(test::waitFor([&] { return updater.installerFile().has_value(); }));

    // Both failures go through the same updater, so the second also shows that a 404 leaves the
    // offer in place for another install().
    for (int m : {0, 1}) {
        mode = m;
        updater.install();
        ASSERT_TRUE(test::waitFor([&] { return !updater.progress().has_value(); }, 10s)) << m;
        EXPECT_EQ(updater.error(), Updater::kFailedText) << m;
        EXPECT_TRUE(trust.checked.isEmpty()) << m;
    }
}

}  // namespace
}  // namespace tlv
