/*
 * Runs the update banner on a working updater and a demo academy server, and checks what the user
 * sees while nothing is offered, during an offer, a download and an install, and after a cancel or
 * a failure. The fixture puts the banner in a shown window; offered() then fetches the offer, and
 * the tests click the banner's own buttons. After a click they wait on the updater's state and
 * read the banner's widgets.
 */
#include "desktop/update_banner.h"

#include "demo_academy.h"
#include "desktop/updater.h"
#include "platform/installer_trust.h"
#include "recorders.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/text_block.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

// The window is declared after the updater, so it is destroyed first and takes the banner, its
// child, with it. The banner holds a reference to the updater and must not outlive it.
class UpdateBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        Updater::Config config = test::demoDownloads(server, trust, temp.path());
        // Long enough that the end of the process does not come due while a test still reads the
        // banner in its installing state.
        config.exitDelay = 10s;
        updater = std::make_unique<Updater>(config);
        // As in the sign-in frame: the banner sits in a shown window and hides itself.
        banner = new UpdateBanner(*updater, &window);
        window.resize(1000, 80);
        // A child widget counts as visible only when its parents are shown, so without this every
        // isVisible() check for true would fail.
        window.show();
    }

    void offered() {
        updater->start();
        ASSERT_TRUE(test::waitFor([&] { return updater->availableVersion().has_value(); }));
    }

    demo::DemoAcademy server;
    test::FixedTrust trust{true};
    QTemporaryDir temp;
    std::unique_ptr<Updater> updater;
    QWidget window;
    UpdateBanner* banner = nullptr;
};

TEST_F(UpdateBannerTest, TakesNoSpaceWithoutAnOffer) {
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->mainLine(), nullptr) << "nothing is made before an offer";
}

TEST_F(UpdateBannerTest, OfferShowsVersionNotesAndButton) {
    offered();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->mainLine()->text(), QStringLiteral("Version 1.1.0+12 is ready (you have 1.0.2)."));
    EXPECT_TRUE(banner->secondLine()->isVisible());
    EXPECT_TRUE(
        banner->secondLine()->text().startsWith(QStringLiteral("Class reminders now name the student")));
    EXPECT_TRUE(banner->updateButton()->isVisible());
    EXPECT_FALSE(banner->progressBar()->isVisible());
}

TEST_F(UpdateBannerTest, DownloadHidesTheButtonAndShowsProgressThenInstalling) {
    offered();
    banner->updateButton()->click();
    // Read straight after the click, with no wait between: the download state and its 0% must be
    // set within the click itself.
    EXPECT_EQ(banner->mainLine()->text(), QStringLiteral("Downloading version 1.1.0+12… 0%"));
    EXPECT_FALSE(banner->updateButton()->isVisible());
    EXPECT_TRUE(banner->progressBar()->isVisible());
    EXPECT_FALSE(banner->secondLine()->isVisible());
    ASSERT_TRUE(test::waitFor([&] { return updater->installing(); }, 20s));
    EXPECT_EQ(banner->mainLine()->text(),
              QStringLiteral("Installing version 1.1.0+12… the app reopens by itself."));
    EXPECT_FALSE(banner->progressBar()->isVisible());
}

TEST_F(UpdateBannerTest, CancelStopsTheDownloadAndOffersItAgainWithoutAnError) {
    // The download stops at a quarter and stays unfinished, so the cancel surely lands in the
    // middle of it.
    server.holdDownloadsAt(0.25);
    offered();
    EXPECT_FALSE(banner->cancelButton()->isVisible());
    banner->updateButton()->click();
    ASSERT_TRUE(banner->cancelButton()->isVisible());
    banner->cancelButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return !updater->progress().has_value(); }));
    EXPECT_TRUE(updater->error().isEmpty());
    EXPECT_TRUE(banner->updateButton()->isVisible());
    EXPECT_FALSE(banner->cancelButton()->isVisible());
    EXPECT_FALSE(banner->progressBar()->isVisible());
    // Neither the partial file nor the folder made for it may stay behind.
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    // Lets downloads run to the end again, to show that a cancel leaves the updater able to
    // install.
    server.holdDownloadsAt(1.0);
    banner->updateButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return updater->installing(); }, 20s));
    EXPECT_FALSE(banner->cancelButton()->isVisible());
}

TEST_F(UpdateBannerTest, FailureReplacesTheNotesAndOffersTheButtonAgain) {
    server.setBrokenDownloads(true);
    offered();
    banner->updateButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return !updater->error().isEmpty(); }, 20s));
    // The second line held the notes during the offer; the error now takes their place, while the
    // main line goes back to the offer.
    EXPECT_EQ(banner->secondLine()->text(), Updater::kFailedText);
    EXPECT_TRUE(banner->updateButton()->isVisible());
    EXPECT_EQ(banner->mainLine()->text(), QStringLiteral("Version 1.1.0+12 is ready (you have 1.0.2)."));
}

}  // namespace
}  // namespace tlv
