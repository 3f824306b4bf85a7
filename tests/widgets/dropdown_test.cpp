#include "widgets/dropdown.h"

#include "pixels.h"
#include "style/theme.h"
#include "wait.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Inside a scrolling page the wheel scrolls the page: a drop-down passed over is not changed, and
// takes the wheel only once it has the focus.
TEST(Dropdown, TheWheelScrollsThePageUnlessTheDropdownIsFocused) {
    QScrollArea area;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* other = new QPushButton(QStringLiteral("Elsewhere"));
    auto* dropdown = new Dropdown;
    dropdown->addItems({QStringLiteral("Hifz"), QStringLiteral("Tajweed"), QStringLiteral("Qaida")});
    column->addWidget(other);
    column->addWidget(dropdown);
    column->addSpacing(2000);
    area.setWidget(page);
    area.setWidgetResizable(true);
    test::showAt(area, {300, 300});
    other->setFocus();
    test::settle();
    int activated = 0;
    QObject::connect(dropdown, &QComboBox::activated, dropdown, [&] { ++activated; });

    // Returns whether the drop-down kept the wheel; an event it leaves goes on to the page (Qt passes
    // a real wheel event on to the parents; one sent here is not, so the test hands it on itself).
    const auto wheel = [&] {
        const QPointF at = QPointF(dropdown->rect().center());
        QWheelEvent event(at, dropdown->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(dropdown, &event);
        if (!event.isAccepted()) {
            const QPointF onPage = dropdown->mapTo(area.viewport(), at);
            QWheelEvent passed(onPage, dropdown->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(area.viewport(), &passed);
        }
        test::settle();
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel());
    EXPECT_EQ(dropdown->currentIndex(), 0);
    EXPECT_EQ(activated, 0);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(dropdown->hasFocus());

    dropdown->setFocus();
    test::settle();
    ASSERT_TRUE(dropdown->hasFocus());
    EXPECT_TRUE(wheel());
    EXPECT_EQ(dropdown->currentIndex(), 1);
}

// Items are outside text (courses, books, surahs): a long one never widens the drop-down, nor the
// form or side sheet around it.
TEST(Dropdown, ALongItemDoesNotWidenIt) {
    Dropdown shortOnly;
    shortOnly.addItems({QStringLiteral("Hifz")});
    Dropdown withLong;
    withLong.addItems({QStringLiteral("Hifz"), QString(300, u'w')});
    EXPECT_EQ(withLong.sizeHint().width(), shortOnly.sizeHint().width());
    EXPECT_EQ(withLong.minimumSizeHint().width(), shortOnly.minimumSizeHint().width());
    EXPECT_LT(withLong.sizeHint().width(), 240);
}

TEST(Dropdown, WhiteFieldWithTheChevronAtTheRight) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* other = new QPushButton(QStringLiteral("Elsewhere"));
    auto* dropdown = new Dropdown;
    dropdown->addItems({QStringLiteral("This week"), QStringLiteral("This month")});
    column->addWidget(other);
    column->addWidget(dropdown);
    test::showAt(window, {300, 200});
    other->setFocus();
    test::settle();

    QImage image = test::shot(dropdown);
    const int w = dropdown->width();
    const int h = dropdown->height();
    EXPECT_EQ(image.pixelColor(w / 2, 0), colors::fieldLine);
    EXPECT_EQ(image.pixelColor(w / 2, 4), QColor(Qt::white));
    // The chevron: body-coloured strokes in the last 32 px.
    const QRect arrow(w - 32, 3, 28, h - 6);
    EXPECT_TRUE(test::sameColor(test::darkest(image, arrow), colors::body, 40))
        << test::darkest(image, arrow).name().toStdString();
    // The current text in ink, clear of the chevron.
    const QRect text(10, 3, w - 50, h - 6);
    EXPECT_TRUE(test::sameColor(test::darkest(image, text), colors::ink, 30))
        << test::darkest(image, text).name().toStdString();

    // Focus: a 2 px teal outline.
    dropdown->setFocus();
    test::settle();
    image = test::shot(dropdown);
    EXPECT_EQ(image.pixelColor(w / 2, 0), colors::teal);
    EXPECT_EQ(image.pixelColor(w / 2, 1), colors::teal);
    EXPECT_EQ(image.pixelColor(w / 2, 3), QColor(Qt::white));
    EXPECT_TRUE(dropdown->view()->window()->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(Dropdown, NothingChosenShowsTheHint) {
    Dropdown dropdown;
    dropdown.addItems({QStringLiteral("1. Al-Fatihah"), QStringLiteral("2. Al-Baqarah")});
    dropdown.setPlaceholderText(QStringLiteral("Surah"));
    dropdown.setCurrentIndex(-1);
    test::showAt(dropdown, {200, dropdown.sizeHint().height()});
    test::settle();
    const QRect text(10, 3, dropdown.width() - 50, dropdown.height() - 6);
    const QColor hint = test::darkest(test::shot(&dropdown), text);
    EXPECT_TRUE(test::sameColor(hint, colors::muted, 30)) << hint.name().toStdString();
    dropdown.setCurrentIndex(1);
    test::settle();
    const QColor chosen = test::darkest(test::shot(&dropdown), text);
    EXPECT_TRUE(test::sameColor(chosen, colors::ink, 30)) << chosen.name().toStdString();
}

TEST(Dropdown, ChoosesLikeAComboBox) {
    Dropdown dropdown;
    dropdown.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    test::showAt(dropdown, {200, dropdown.sizeHint().height()});
    dropdown.showPopup();
    test::settle();
    EXPECT_TRUE(dropdown.view()->isVisible());
    // A plain list with room for every row: no scroll arrows eating into it.
    EXPECT_GE(dropdown.view()->height(), 3 * dropdown.view()->sizeHintForRow(0));
    EXPECT_EQ(dropdown.view()->y(), 0);
    dropdown.hidePopup();
    dropdown.setCurrentIndex(2);
    EXPECT_EQ(dropdown.currentText(), QStringLiteral("C"));
}

TEST(Dropdown, ItsListHasRoomyRowsInARoundedBox) {
    Dropdown dropdown;
    dropdown.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    test::showAt(dropdown, {200, dropdown.sizeHint().height()});
    dropdown.showPopup();
    test::settle();
    // The dropdown's own sheet reaches its popup: rows padded 8 px above and below the text, the
    // list inset 6 px inside a 1 px border.
    QAbstractItemView* list = dropdown.view();
    EXPECT_GE(list->sizeHintForRow(0), list->fontMetrics().height() + 16);
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).left(), 0);
    EXPECT_GE(list->viewport()->geometry().left(), 7);
    dropdown.hidePopup();
}

}  // namespace
}  // namespace tlv
