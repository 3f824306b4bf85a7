/*
 * Runs the page parser, the page store and the page view against HTTP servers started inside the
 * test process. In the fixture tests a page goes from QuranService through one shared MushafPages
 * into a MushafView, and what the view reports back lands in Recorded. Answers arrive
 * asynchronously, so the tests set up the service first, ask for a page, and then wait on a
 * condition before they check anything. The tests outside the fixture build their own stores, to
 * start again over the same cache directory or to use short time limits.
 */
#include "call/mushaf/mushaf_page_view.h"
#include "call/mushaf/mushaf_pages.h"
#include "call/mushaf/mushaf_view.h"
#include "demo_quran.h"
#include "http_server.h"
#include "raw_http_server.h"
#include "wait.h"
#include "widgets/text_block.h"

#include <atomic>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::call {
namespace {

// A key's two halves are read separately: a half that is no number gives 0 and leaves the other
// alone, so "2:x" is surah 2, ayah 0. Nothing is range-checked here, which is why "999:1" keeps
// its 999.
TEST(Mushaf, ArabicDigitsAndVerseKeys) {
    EXPECT_EQ(_arabicDigits(255), QStringLiteral("\u0662\u0665\u0665"));
    EXPECT_EQ(_arabicDigits(7), QStringLiteral("\u0667"));
    const struct {
        const char* key;
        int surah;
        int ayah;
    } cases[] = {{"2:255", 2, 255}, {"114:6", 114, 6}, {"abc", 0, 0},
                 {"2:x", 2, 0},     {"999:1", 999, 1}, {":", 0, 0}};
    for (const auto& c : cases) {
        const Verse verse{QString::fromLatin1(c.key), {}, {}};
        EXPECT_EQ(verse.surah(), c.surah) << c.key;
        EXPECT_EQ(verse.ayah(), c.ayah) << c.key;
    }
}

// Tells "no page" (nullopt) from "a page without verses" (an empty list). A single verse whose key
// is absent or not a string rejects the whole answer, while a null text is accepted and read as an
// empty string.
TEST(Mushaf, PageAnswersThatAreNotPages) {
    for (const char* answer : {R"([1])", R"({})", R"({"verses":{}})", R"({"verses":[{"text_uthmani":"x"}]})",
                               R"({"verses":[{"verse_key":7}]})"})
        EXPECT_FALSE(versesOf(Json::parse(answer)).has_value()) << answer;
    const auto empty = versesOf(Json::parse(R"({"verses":[]})"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    const auto one =
        versesOf(Json::parse(R"({"verses":[{"verse_key":"1:1","text_uthmani":"a","text_indopak":null}]})"));
    ASSERT_TRUE(one && one->size() == 1);
    EXPECT_EQ(one->first().indopak, QString());
}

// A Quran text service answering the demo's pages, and whatever a test makes it answer instead.
class QuranService : public test::HttpServer {
public:
    // The handler runs on the server's side while the test goes on in its own thread, so the
    // counter and the page switches are atomic. The route is registered before start(), so the
    // first request already finds it.
    QuranService() {
        routes().Get(R"(/api/v4/verses/by_page/(\d+))",
                     [this](const httplib::Request& request, httplib::Response& r) {
                         const int page = std::stoi(request.matches[1]);
                         // Counted before the delay and before the broken branch, so slow and
                         // failed answers count as requests too.
                         ++requests;
                         std::this_thread::sleep_for(std::chrono::milliseconds(page == slowPage ? 400 : 0));
                         if (page == brokenPage) {
                             r.status = brokenStatus;
                             r.set_content(brokenBody, "application/json");
                             return;
                         }
                         r.set_content(demo::versesByPage(page).dump(), "application/json");
                     });
        start();
    }
    // The starting 0 in slowPage and brokenPage matches none of the pages 1 to 604, so a switch at
    // 0 is off.
    std::atomic<int> requests = 0;
    std::atomic<int> slowPage = 0;
    std::atomic<int> brokenPage = 0;
    // Neither this nor brokenBody is atomic: set both before the broken page is asked for. With
    // the status left at 200, a test can send a bad body under a successful answer.
    int brokenStatus = 200;
    std::string brokenBody;
};

// Keeps what the view reports, in order. The callbacks capture this object's address, so it has to
// stay in place and outlive the view that holds them.
struct Recorded {
    QList<int> pages;
    QStringList scripts;
    QStringList mistakes;
    QList<std::pair<QString, QString>> ranges;
    MushafView::Callbacks callbacks() {
        return {[this](int page) { pages << page; }, [this](const QString& script) { scripts << script; },
                [this](int surah, int ayah, const QString& kind) {
                    mistakes << QStringLiteral("%1:%2 %3").arg(surah).arg(ayah).arg(kind);
                },
                [this](const QString& first, const QString& last) {
                    ranges.push_back({first, last});
                }};
    }
};

class MushafAt : public ::testing::Test {
protected:
    MushafPages::Config config() const {
        return {QString::fromStdString(service.origin()), cache.path(), MushafPages::kSilenceLimit};
    }
    // Builds a new view over the same store, so pages loaded by an earlier view can still be
    // there. It returns without waiting for the page; callers that need it wait for showing().
    MushafView* viewAt(int page, const QString& script = QStringLiteral("madani"),
                       const QSet<QString>& marked = {}) {
        view = std::make_unique<MushafView>(recorded.callbacks(), pages);
        view->resize(1000, 900);
        // Qualified because MushafView's own show(page, script, marked) hides the inherited one.
        view->QWidget::show();
        view->show(page, script, marked);
        return view.get();
    }
    bool showing(int page) const {
        return view->shownPage() == page && view->pageView() && view->pageView()->isVisible();
    }

    // The order of these members matters. config() reads service and cache while pages is being
    // initialised, so both come first; view comes last so that it is destroyed before the store
    // and the recorder it refers to.
    QuranService service;
    QTemporaryDir cache;
    MushafPages pages{config()};
    Recorded recorded;
    std::unique_ptr<MushafView> view;
};

TEST_F(MushafAt, TurnsWithinTheBookAndPrefetchesFromTheCache) {
    viewAt(1);
    ASSERT_TRUE(test::waitFor([&] { return showing(1); }));
    EXPECT_FALSE(view->findChild<QToolButton*>(QStringLiteral("previousPage"))->isEnabled());
    // The click only reports the wanted page. The view stays on page 1 until the test, acting as
    // the owner, calls show(2).
    view->findChild<QToolButton*>(QStringLiteral("nextPage"))->click();
    EXPECT_EQ(recorded.pages, QList<int>{2});
    ASSERT_EQ(recorded.ranges.size(), 1);
    EXPECT_EQ(recorded.ranges[0], std::make_pair(QStringLiteral("1:1"), QStringLiteral("1:7")));
    // The next page was fetched ahead: turning to it asks nothing.
    ASSERT_TRUE(test::waitFor([&] { return pages.kept(2) != nullptr; }));
    // Taken once page 2 is kept, so the requests for pages 1 and 2 are both in it and the one
    // still to come is page 3's.
    const int asked = service.requests;
    view->show(2, QStringLiteral("madani"), {});
    EXPECT_TRUE(showing(2));  // at once, from memory
    test::waitFor([&] { return pages.kept(3) != nullptr; });
    EXPECT_EQ(service.requests, asked + 1);  // only page 3, ahead

    view->show(604, QStringLiteral("madani"), {});
    ASSERT_TRUE(test::waitFor([&] { return showing(604); }));
    EXPECT_FALSE(view->findChild<QToolButton*>(QStringLiteral("nextPage"))->isEnabled());
    EXPECT_TRUE(view->findChild<QToolButton*>(QStringLiteral("previousPage"))->isEnabled());
    const int before = service.requests;
    // The condition is never true, so this simply lets 200 ms pass in which a stray request would
    // be counted.
    test::waitFor([] { return false; }, 200ms);
    EXPECT_EQ(service.requests, before);  // 604's prefetch of 604 came from the cache
}

TEST_F(MushafAt, GoToPage) {
    viewAt(10);
    auto* field = view->findChild<QLineEdit*>(QStringLiteral("goToPage"));
    // Of these seven entries only "1" and "604" are reported: 0 and 605 lie just outside the book,
    // and "12a" is not read as 12. The field is cleared after each entry, refused ones included.
    for (const char* text : {"0", "605", "abc", "", "12a", "1", "604"}) {
        field->setText(QString::fromLatin1(text));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(field->text().isEmpty()) << text;
    }
    EXPECT_EQ(recorded.pages, QList<int>({1, 604}));
}

TEST_F(MushafAt, KeysTurnPagesWhenTheViewerHasFocus) {
    viewAt(50);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_PageUp);
    QTest::keyClick(view.get(), Qt::Key_Left);
    // Two 51s and two 49s, not 51, 52, 51, 50: each key counts from the page the view was told to
    // show, since reporting a turn does not move it.
    EXPECT_EQ(recorded.pages, QList<int>({51, 51, 49, 49}));
}

TEST_F(MushafAt, SurahsBeginWithTheirHeaders) {
    viewAt(1);
    ASSERT_TRUE(test::waitFor([&] { return showing(1); }));
    EXPECT_EQ(view->pageView()->blocks(), QStringList({"header Surah 1", "paragraph 1:1 … 1:7"}));
    // A page holding the end of one surah and the start of the next.
    int both = 0;
    // Searches the demo's data instead of fixing a page number. Starting at index 1 demands a
    // verse before the ayah 1, so a page that merely opens with a new surah does not qualify.
    for (int page = 2; page <= 604 && !both; ++page) {
        const auto verses = versesOf(demo::versesByPage(page));
        for (qsizetype i = 1; i < verses->size(); ++i)
            if ((*verses)[i].ayah() == 1) both = page;
    }
    ASSERT_NE(both, 0);
    view->show(both, QStringLiteral("madani"), {});
    ASSERT_TRUE(test::waitFor([&] { return showing(both); }));
    const QStringList blocks = view->pageView()->blocks();
    // Paragraph, header, paragraph is the least such a page can hold. It is an ASSERT because the
    // lines below index into the list.
    ASSERT_GE(blocks.size(), 3);
    EXPECT_TRUE(blocks[0].startsWith(QStringLiteral("paragraph")));
    EXPECT_TRUE(blocks[1].startsWith(QStringLiteral("header Surah")));
}

TEST_F(MushafAt, MarksOnlyTheNotedAyahs) {
    viewAt(42, QStringLiteral("madani"), {QStringLiteral("2:255"), QStringLiteral("3:1")});
    ASSERT_TRUE(test::waitFor([&] { return showing(42); }));
    // 3:1 was marked too but is not on page 42, so it leaves no trace.
    EXPECT_EQ(view->pageView()->underlined(), QStringList{"2:255"});
    // IndoPak without IndoPak text: the Uthmani text, at 27.
    view->show(42, QStringLiteral("indopak"), {});
    // No wait is needed: page 42 is already in memory, so show() lays it out again before it
    // returns, now with no marks.
    EXPECT_TRUE(view->pageView()->underlined().isEmpty());
    EXPECT_EQ(MushafPageView::textSize(QStringLiteral("indopak")), 27);
    EXPECT_EQ(MushafPageView::textSize(QStringLiteral("madani")), 29);
    EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("scriptIndopak"))->isChecked());
    view->findChild<QPushButton*>(QStringLiteral("scriptMadani"))->click();
    // Exactly one entry: the earlier show() with "indopak" changed the script without reporting
    // it, and only the click on a button does.
    EXPECT_EQ(recorded.scripts, QStringList{"madani"});
}

TEST_F(MushafAt, TheMistakeMenu) {
    viewAt(42);
    ASSERT_TRUE(test::waitFor([&] { return showing(42); }));
    // Click on the page until an ayah is under the pointer.
    MushafPageView* page = view->pageView();
    QPoint on;
    // Scans from the top right, where Arabic text begins, in steps of 7 by 9 pixels. Both
    // coordinates of a hit are above 0, so a found point can never be mistaken for the null QPoint
    // that means "not yet".
    for (int y = 5; y < page->height() && on.isNull(); y += 7)
        for (int x = page->width() - 5; x > 0 && on.isNull(); x -= 9)
            if (page->verseAt(QPoint(x, y))) on = QPoint(x, y);
    ASSERT_FALSE(on.isNull());
    const Verse* verse = page->verseAt(on);
    QMenu* menu = view->pick(*verse, page->mapToGlobal(on));
    QStringList entries;
    for (QAction* action : menu->actions()) entries << action->text();
    EXPECT_EQ(entries, QStringList({QStringLiteral("Mistake on ") + verse->key, "Makharij", "Madd", "Ghunna",
                                    "Waqf", "Forgot", "Other"}));
    // The first entry is a title naming the ayah, so it cannot be chosen.
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    menu->close();  // dismissed
    test::settle();
    EXPECT_TRUE(recorded.mistakes.isEmpty());
    menu = view->pick(*verse, page->mapToGlobal(on));
    // Index 2 is Madd, after the title at 0 and Makharij at 1. The callback gets the lower-case
    // kind "madd", not the label.
    menu->actions()[2]->trigger();
    EXPECT_EQ(recorded.mistakes,
              QStringList{QStringLiteral("%1:%2 madd").arg(verse->surah()).arg(verse->ayah())});
}

// Page 5 answers 400 ms late, after the view has moved on to page 6. The late answer may enter the
// store but must not replace what is shown.
TEST_F(MushafAt, OnlyTheCurrentPageIsShownWhenPagesTurnFast) {
    service.slowPage = 5;
    viewAt(5);
    view->show(6, QStringLiteral("madani"), {});
    ASSERT_TRUE(test::waitFor([&] { return showing(6); }));
    // Once page 5 is kept its answer has arrived, so the checks below are made after the moment
    // when it could have taken over the view.
    test::waitFor([&] { return pages.kept(5) != nullptr; });
    test::settle();
    EXPECT_EQ(view->shownPage(), 6);
    EXPECT_EQ(view->verses()->first().key, versesOf(demo::versesByPage(6))->first().key);
}

TEST_F(MushafAt, BadPagesShowTheFailureUntilOneLoads) {
    const struct {
        int status;
        const char* body;
    } cases[] = {{500, R"({"detail":"x"})"},
                 {200, R"([1])"},
                 {200, R"({"verses":{}})"},
                 {200, R"({"verses":[{"text_uthmani":"a"}]})"},
                 {200, "not json"}};
    // Each case takes the next page, 100 to 104, so no case meets a page that an earlier one has
    // asked for as the broken one.
    int page = 100;
    for (const auto& c : cases) {
        service.brokenPage = page;
        service.brokenStatus = c.status;
        service.brokenBody = c.body;
        viewAt(page);
        ASSERT_TRUE(test::waitFor([&] { return view->failed(); })) << c.body;
        auto* failure = view->findChild<TextBlock*>(QStringLiteral("mushafFailed"));
        EXPECT_TRUE(failure && failure->isVisible());
        // A failed answer must not enter the store, or asking again would be served from it.
        EXPECT_EQ(pages.kept(page), nullptr);
        ++page;
    }
    // Retry asks again and shows the page once it comes.
    service.brokenPage = 0;
    // The loop leaves page at 105 while the view still shows the failure of 104, hence page - 1
    // below. The service has to be mended before the click, as Retry sends its request to the same
    // route.
    view->findChild<QPushButton*>(QStringLiteral("retryPage"))->click();
    ASSERT_TRUE(test::waitFor([&] { return showing(page - 1); }));
    EXPECT_FALSE(view->failed());
}

// An empty list is a valid page, so it counts as shown and not as failed. It has no first or last
// verse, so there is no range to report.
TEST_F(MushafAt, AnEmptyPageCallsNoRange) {
    service.brokenPage = 7;
    service.brokenBody = R"({"verses":[]})";
    viewAt(7);
    ASSERT_TRUE(test::waitFor([&] { return view->shownPage() == 7; }));
    EXPECT_TRUE(recorded.ranges.isEmpty());
}

TEST_F(MushafAt, OddVersesStillLayOut) {
    service.brokenPage = 8;
    service.brokenBody =
        R"({"verses":[{"verse_key":"x"},{"verse_key":"2:300","text_uthmani":""},)"
        R"({"verse_key":"999:1","text_uthmani":"\u0628","text_indopak":7},{"verse_key":""}]})";
    viewAt(8, QStringLiteral("indopak"), {QStringLiteral("x")});
    ASSERT_TRUE(test::waitFor([&] { return showing(8); }));
    EXPECT_EQ(view->verses()->size(), 4);
    // "x" and "2:300" share a paragraph because neither is an ayah 1. 999:1 is one, so a header
    // precedes it although no such surah exists. The verse with the empty key joins the last
    // paragraph, whose end is therefore blank.
    EXPECT_EQ(view->pageView()->blocks(),
              QStringList({"paragraph x … 2:300", "header Surah 999", "paragraph 999:1 … "}));
    ASSERT_EQ(recorded.ranges.size(), 1);
    EXPECT_EQ(recorded.ranges[0].second, QString());
}

TEST(MushafCache, PagesSurviveARestartAndDamagedFilesAreFetchedAgain) {
    QuranService service;
    QTemporaryDir cache;
    const MushafPages::Config config{QString::fromStdString(service.origin()), cache.path(),
                                     MushafPages::kSilenceLimit};
    // The outer optional says whether the callback has run, the inner one whether it brought a
    // page. A load that times out fails the expectation and returns nullopt, just as a failed page
    // does.
    const auto load = [](MushafPages& pages, int page) {
        std::optional<std::optional<QList<Verse>>> got;
        QObject receiver;
        pages.loadPage(page, &receiver, [&](const std::optional<QList<Verse>>& verses) { got = verses; });
        EXPECT_TRUE(test::waitFor([&] { return got.has_value(); }));
        return got.value_or(std::nullopt);
    };
    {
        MushafPages first(config);
        ASSERT_TRUE(load(first, 3).has_value());
        ASSERT_TRUE(load(first, 3).has_value());
        // Two loads, one request: the second is served from what the first one kept.
        EXPECT_EQ(first.requestsSent(), 1);
    }
    MushafPages second(config);  // a new run
    EXPECT_EQ(load(second, 3)->first().key, QStringLiteral("2:6"));
    // This store has nothing in memory, so zero requests prove that the page was read from the
    // disk.
    EXPECT_EQ(second.requestsSent(), 0);

    // Damaged, or no page of the Quran, or kept by an earlier version: fetched again.
    QByteArray crowded = "{\"format\":1,\"verses\":[";
    // 5001 verses in well-formed JSON with keys that exist one by one. It is refused as a whole
    // page, not for its syntax.
    for (int i = 0; i < 5000; ++i) crowded += "{\"verse_key\":\"1:1\"},";
    crowded += "{\"verse_key\":\"1:2\"}]}";
    // Besides broken JSON, the list holds files that parse but cannot be a page: surah 115 of 114,
    // ayah 8 of a surah with 7, verses in descending order, and an unknown format number. Each
    // must lead to a fresh request, not to a failure.
    for (const QByteArray& damage :
         {QByteArray("{\"verses\":[{\"verse_key\":\"2:6\",\"text_u"), QByteArray("garbage"),
          QByteArray("{\"verses\":7}"), QByteArray("{\"format\":1,\"verses\":[]}"), crowded,
          QByteArray("{\"format\":1,\"verses\":[{\"verse_key\":\"115:1\"}]}"),
          QByteArray("{\"format\":1,\"verses\":[{\"verse_key\":\"1:8\"}]}"),
          QByteArray("{\"format\":1,\"verses\":[{\"verse_key\":\"2:7\"},{\"verse_key\":\"2:6\"}]}"),
          QByteArray("{\"format\":99,\"verses\":[{\"verse_key\":\"2:6\"}]}"),
          QByteArray::fromStdString(demo::versesByPage(3).dump())}) {
        // A new store for each damage, since one that already held page 3 in memory would not need
        // the file. The damage is written before the first load for the same reason.
        MushafPages later(config);
        QFile file(later.cachePath(3));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();
        ASSERT_TRUE(load(later, 3).has_value());
        // Only the first 80 bytes go into the message, as the crowded file is about 100 KB.
        EXPECT_EQ(later.requestsSent(), 1) << damage.left(80).toStdString();
    }
    // What is no page of the Quran is shown as the service sent it, but never kept.
    service.brokenPage = 7;
    for (const char* answer :
         {R"({"verses":[]})", R"({"verses":[{"verse_key":"2:50"},{"verse_key":"2:49"}]})"}) {
        SCOPED_TRACE(answer);
        service.brokenBody = answer;
        MushafPages run(config);
        ASSERT_TRUE(load(run, 7).has_value());
        EXPECT_EQ(run.kept(7), nullptr);
        EXPECT_FALSE(QFile::exists(run.cachePath(7)));
        load(run, 7);
        // Both loads reach the service because the first left nothing in memory or on disk.
        EXPECT_EQ(run.requestsSent(), 2);
    }
    // Only the 604 pages have a place on disk.
    MushafPages pages(config);
    EXPECT_TRUE(pages.cachePath(0).isEmpty());
    EXPECT_TRUE(pages.cachePath(605).isEmpty());
    EXPECT_FALSE(load(pages, 605).has_value());
}

// A service that sends a byte now and then never holds a page past its deadline.
TEST(MushafPagesLimits, APageThatTricklesPastTheDeadlineFails) {
    const QByteArray body = R"({"verses":[{"verse_key":"1:1","text_uthmani":"x"}]})";
    std::vector<test::RawHttpServer::Piece> drip{
        {0ms, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n"}};
    // The body has 51 bytes, so at 150 ms each it would take over 7 seconds to arrive. No gap
    // comes near the 700 ms silence limit, which leaves the 1500 ms deadline to end the load.
    for (char byte : body) drip.push_back({150ms, QByteArray(1, byte)});
    test::RawHttpServer service;
    service.answerWith(drip);
    MushafPages pages({QStringLiteral("http://127.0.0.1:%1").arg(service.port()), QString(), 700ms, 1500ms});
    QElapsedTimer clock;
    clock.start();
    std::optional<std::optional<QList<Verse>>> got;
    QObject receiver;
    pages.loadPage(1, &receiver, [&](const std::optional<QList<Verse>>& verses) { got = verses; });
    ASSERT_TRUE(test::waitFor([&] { return got.has_value(); }, 15s));
    EXPECT_FALSE(got->has_value());
    // Lies between the 1.5 second deadline and the 7 seconds of the full drip, so a load that
    // waited for the whole body would not pass.
    EXPECT_LT(clock.elapsed(), 4000);
}

}  // namespace
}  // namespace tlv::call
