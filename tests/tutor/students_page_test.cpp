/*
 * Checks the students page: the search over the loaded answer, the number of card columns and
 * answers of unexpected types. The page loads its students once, and the search field then filters
 * what is shown without asking the server again. What the user sees is read from the card grid
 * through shownNames.
 */
#include "pages/students_page.h"

#include "http_server.h"
#include "pages/api_view.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/empty_state.h"
#include "widgets/text_block.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

// Names are recognised by their bold font, so another bold text on a card would be counted as
// well. A hidden grid counts as showing nobody, even if its cards still exist.
QStringList shownNames(QWidget& page) {
    QStringList names;
    auto* grid = page.findChild<CardGrid*>();
    if (!grid || !grid->isVisibleTo(&page)) return names;
    for (auto* text : grid->findChildren<TextBlock*>())
        if (text->font().bold()) names << text->text();
    return names;
}

TEST(StudentsPage, SearchFiltersTheLoadedAnswerWithoutANewRequest) {
    test::SignedIn teacher;
    StudentsPage page(*teacher.session);
    page.resize(1200, 900);
    page.show();
    ASSERT_TRUE(test::waitFor([&] { return shownNames(page).size() == 6; }));
    EXPECT_EQ(shownNames(page).first(), QStringLiteral("Yusuf Ali"));
    // Yusuf and Omar are online.
    EXPECT_EQ(page.findChildren<QWidget*>(QStringLiteral("onlineDot")).size(), 2);

    // Matches the start of "Maryam" and the middle of "Omar".
    page.searchField()->setText(QStringLiteral("MAR"));
    test::settle();
    // Anywhere in the name, whatever the case, in server order.
    EXPECT_EQ(shownNames(page),
              QStringList({QStringLiteral("Maryam Siddiqui"), QStringLiteral("Omar Farouk")}));
    page.searchField()->setText(QStringLiteral("nobody"));
    test::settle();
    EXPECT_TRUE(shownNames(page).isEmpty());
    ASSERT_NE(page.findChild<EmptyState*>(), nullptr);
    EXPECT_EQ(teacher.server.requestsTo("/api/teach/students/"), 1);
}

TEST(StudentsPage, ThreeColumnsOnlyAbove900) {
    QList<QWidget*> cards;
    for (int i = 0; i < 5; ++i) cards << new QWidget;
    CardGrid grid(cards);
    grid.show();
    // 901 and 900 lie on either side of the limit. The widths also go up and down again, so one
    // grid has to change its columns in both directions.
    for (const auto& [width, columns] : {std::pair{901, 3}, {900, 2}, {1300, 3}, {600, 2}}) {
        grid.resize(width, 400);
        test::settle();
        EXPECT_EQ(grid.columns(), columns) << width;
    }
}

TEST(StudentsPage, UnexpectedTypesAreShownSafely) {
    test::HttpServer academy;
    std::string answer;
    academy.routes().Get("/api/me/", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"full_name":"A","email":"a@x","role":"teacher"})", "application/json");
    });
    // The handler reads the answer when a request arrives, so the loop below changes what the next
    // page gets without a new route.
    academy.routes().Get("/api/teach/students/", [&answer](const httplib::Request&, httplib::Response& r) {
        r.set_content(answer, "application/json");
    });
    academy.start();
    test::RestoredSession restored(academy.origin());
    Session& session = *restored.session;

    // Entries that are not students in form, such as 1, "x" and null, are dropped. An object
    // always gets its card, even if each of its fields has the wrong type or its date cannot be
    // read.
    const struct {
        const char* answer;
        int cards;
    } cases[] = {
        {R"({"students":"none"})", 0},
        {R"({})", 0},
        {R"([1,2])", 0},
        {R"({"students":[1,"x",null]})", 0},
        {R"({"students":[{"name":5,"online":"yes","last_seen":{"a":1},"course":[1],"classes_a_week":null}]})",
         1},
        {R"({"students":[{"name":"Amina","last_seen":"not a date"}]})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        StudentsPage page(session);
        page.show();
        // A page still loading has no cards either, so the result must be in before anything is
        // counted.
        ASSERT_TRUE(test::waitFor([&] { return page.view()->result().has_value(); }));
        test::settle();
        if (c.cards == 0) {
            EXPECT_NE(page.findChild<EmptyState*>(), nullptr);
        } else {
            EXPECT_EQ(shownNames(page).size(), c.cards);
        }
    }
}

}  // namespace
}  // namespace tlv::tutor
