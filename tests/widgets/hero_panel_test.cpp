#include "widgets/hero_panel.h"

#include "pixels.h"
#include "style/theme.h"
#include "wait.h"
#include "widgets/page_scaffold.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tlv {
namespace {

struct Page {
    QWidget page;
    QLabel* text = new QLabel(QStringLiteral("Next class at 16:30"));
    HeroPanel* hero = new HeroPanel(text);

    Page() {
        page.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(60, 40, 60, 80);
        column->addWidget(hero);
        test::showAt(page, {700, 320});
    }
};

TEST(HeroPanel, NavyBoxWithChildInsetAndWhiteText) {
    Page p;
    EXPECT_EQ(p.text->geometry().topLeft(), QPoint(26, 26));
    EXPECT_EQ(p.text->width(), p.hero->width() - 2 * 26);
    EXPECT_EQ(p.text->palette().color(QPalette::WindowText), QColor(Qt::white));

    const QImage image = test::shot(p.hero);
    EXPECT_EQ(image.pixelColor(p.hero->width() / 2, p.hero->height() - 6), colors::ink);
    // Radius 28 leaves the corner to the background.
    EXPECT_EQ(image.pixelColor(0, 0), colors::page);
    EXPECT_EQ(image.pixelColor(4, 4), colors::page);
    EXPECT_EQ(image.pixelColor(10, 10), colors::ink);
    EXPECT_EQ(test::lightest(image, p.text->geometry()), QColor(Qt::white));
}

TEST(HeroPanel, GoldHairlineFadesOutAtTheEnds) {
    Page p;
    const QImage image = test::shot(p.hero);
    const QColor middle = image.pixelColor(p.hero->width() / 2, 0);
    const QColor end = image.pixelColor(30, 0);
    const QColor below = image.pixelColor(p.hero->width() / 2, 1);
    // 70 % gold over navy in the middle, almost plain navy near the ends and under the line.
    EXPECT_TRUE(test::sameColor(middle, QColor(0xA2, 0x89, 0x48), 6)) << middle.name().toStdString();
    EXPECT_LT(end.red(), middle.red() - 60);
    EXPECT_EQ(below, colors::ink);
}

TEST(HeroPanel, ShadowFallsBelowAndNotAbove) {
    Page p;
    const QRect box = p.hero->geometry();
    const QImage image = test::shot(&p.page);
    const QColor page = p.page.palette().color(QPalette::Window);
    const QColor under = image.pixelColor(box.center().x(), box.bottom() + 8);
    EXPECT_LT(under.lightness(), page.lightness() - 10) << under.name().toStdString();
    EXPECT_EQ(image.pixelColor(box.center().x(), box.top() - 4), page);
    EXPECT_EQ(image.pixelColor(box.center().x(), box.bottom() + 60), page);
    // Lighter further down.
    EXPECT_GT(image.pixelColor(box.center().x(), box.bottom() + 30).lightness(), under.lightness());
}

TEST(HeroPanel, ShadowFollowsThePanel) {
    Page p;
    QWidget* shadow = p.hero->shadow();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->parentWidget(), &p.page);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_TRUE(shadow->geometry().contains(p.hero->geometry()));

    p.hero->hide();
    EXPECT_FALSE(shadow->isVisible());
    p.hero->show();
    EXPECT_TRUE(shadow->isVisible());

    p.page.resize(900, 400);
    test::settle();
    EXPECT_TRUE(shadow->geometry().contains(p.hero->geometry()));
    EXPECT_EQ(shadow->geometry().bottom(), p.hero->geometry().bottom() + 46);

    // It goes with the panel to a new parent (the old one may be freed and its memory reused, so the
    // new one is known by its parent, not its address).
    QWidget other;
    p.hero->setParent(&other);
    ASSERT_TRUE(p.hero->shadow());
    EXPECT_EQ(p.hero->shadow()->parentWidget(), &other);
    EXPECT_EQ(p.page.findChild<QWidget*>(QStringLiteral("heroShadow")), nullptr);
    delete p.hero;
    EXPECT_EQ(other.findChild<QWidget*>(QStringLiteral("heroShadow")), nullptr);
}

// In a real page the panel sits inside views with no room around it; its shadow is still drawn, on
// the page's canvas.
TEST(HeroPanel, ShadowShowsInsideAPageWithNoRoomAroundThePanel) {
    auto* hero = new HeroPanel(new QLabel(QStringLiteral("This period so far")));
    auto* tight = new QWidget;  // stands for an ApiView: exactly as big as what it shows
    auto* inside = new QVBoxLayout(tight);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(hero);
    auto* after = new QWidget;
    after->setFixedHeight(120);
    PageScaffold page(QStringLiteral("My salary"), {}, {}, {tight, after});
    test::showAt(page, {900, 600});
    test::settle();

    const QImage image = test::shot(&page);
    const QRect box(hero->mapTo(&page, QPoint(0, 0)), hero->size());
    const QColor under = image.pixelColor(box.center().x(), box.bottom() + 8);
    EXPECT_LT(under.lightness(), colors::page.lightness() - 10) << under.name().toStdString();
    const QColor beside = image.pixelColor(box.right() + 6, box.center().y() + 20);
    EXPECT_LT(beside.lightness(), colors::page.lightness()) << beside.name().toStdString();
    EXPECT_EQ(image.pixelColor(box.center().x(), box.top() - 4), colors::page);
}

}  // namespace
}  // namespace tlv
