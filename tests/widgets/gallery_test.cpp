/*
 * Builds the whole gallery page once and takes stock of the blocks on it. Widgets are found by
 * type at any depth, and the looks they show are gathered into sets, so repeats do not matter and
 * a set's size tells how many different looks appear. Adding or removing a block there can
 * therefore mean changing the counts here.
 */
#include "gallery_page.h"
#include "pixels.h"
#include "wait.h"
#include "widgets/dropdown.h"
#include "widgets/empty_state.h"
#include "widgets/figure.h"
#include "widgets/hero_panel.h"
#include "widgets/initial.h"
#include "widgets/loading_rows.h"
#include "widgets/notice.h"
#include "widgets/page_scaffold.h"
#include "widgets/switch.h"
#include "widgets/tag.h"

#include <memory>
#include <set>

#include <QPushButton>

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Gallery, ShowsEveryBlockInEachLook) {
    std::unique_ptr<QWidget> page(makeGalleryPage());
    test::showAt(*page, {1280, 1800});
    // The factory's result is held as a plain QWidget; the cast gives null if it is not a
    // PageScaffold, and the test stops there.
    auto* scaffold = qobject_cast<PageScaffold*>(page.get());
    ASSERT_TRUE(scaffold);
    EXPECT_EQ(scaffold->title(), QStringLiteral("Gallery"));
    EXPECT_FALSE(scaffold->subtitle().isEmpty());
    ASSERT_TRUE(scaffold->actions());
    EXPECT_EQ(scaffold->actions()->findChildren<QPushButton*>().size(), 2);

    std::set<Tone> tagTones;
    int emptyTags = 0;
    for (const Tag* tag : page->findChildren<Tag*>()) {
        tagTones.insert(tag->tone());
        if (tag->label().isEmpty()) ++emptyTags;
    }
    EXPECT_EQ(tagTones.size(), 7u);
    EXPECT_EQ(emptyTags, 1);

    std::set<Tone> noticeTones;
    for (const Notice* notice : page->findChildren<Notice*>()) noticeTones.insert(notice->tone());
    EXPECT_EQ(noticeTones.size(), 7u);

    std::set<Tone> figureTones;
    for (const Figure* figure : page->findChildren<Figure*>()) figureTones.insert(figure->tone());
    // Figures need only three different tones, one of them grey, while tags and notices must each
    // show seven.
    EXPECT_GE(figureTones.size(), 3u);
    EXPECT_TRUE(figureTones.count(Tone::grey));

    EXPECT_EQ(page->findChildren<HeroPanel*>().size(), 1);
    EXPECT_EQ(page->findChildren<EmptyState*>().size(), 2);
    ASSERT_EQ(page->findChildren<LoadingRows*>().size(), 1);
    EXPECT_EQ(page->findChild<LoadingRows*>()->count(), 3);

    std::set<int> sizes;
    bool blank = false;
    bool gold = false;
    for (const Initial* initial : page->findChildren<Initial*>()) {
        sizes.insert(initial->width());
        blank = blank || initial->text() == QStringLiteral("?");
        gold = gold || initial->gold();
    }
    // Compared as a whole set, so an initial of a fourth width fails just as a missing one does.
    EXPECT_EQ(sizes, (std::set<int>{32, 44, 64}));
    // The blank initial and the gold one may be two different widgets.
    EXPECT_TRUE(blank && gold);

    std::set<bool> switches;
    for (const Switch* toggle : page->findChildren<Switch*>()) switches.insert(toggle->isChecked());
    // A set of bool reaches two only when both an on and an off switch are present.
    EXPECT_EQ(switches.size(), 2u);
    EXPECT_TRUE(page->findChild<Dropdown*>());

    // Everything fits across the page without anything spilling past the column.
    const QWidget* header = scaffold->header();
    // Both right edges are taken as x = width and mapped to the page, so nested widgets compare in
    // one coordinate system; a tag may end exactly at the header's edge.
    for (const Tag* tag : page->findChildren<Tag*>())
        EXPECT_LE(tag->mapTo(page.get(), QPoint(tag->width(), 0)).x(),
                  header->mapTo(page.get(), QPoint(header->width(), 0)).x());
    EXPECT_FALSE(test::shot(page.get()).isNull());
}

}  // namespace
}  // namespace tlv
