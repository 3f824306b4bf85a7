/*
 * Fetches the teacher's students through an ApiView and shows them as cards that a search box
 * narrows down. StudentsPage gives the view a callback that turns an answer into widgets through
 * build. Typing changes only the stored query and asks the view to rebuild, so build must read the
 * query afresh each time. The cards go into a CardGrid, which holds them in two or three columns
 * and moves them between cells when its width crosses the limit.
 */
#include "pages/students_page.h"

#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/empty_state.h"
#include "widgets/initial.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/presence_dot.h"
#include "widgets/text_block.h"
#include "widgets/text_field.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

// The avatar, with the dot over its lower right corner while the student is online.
QWidget* avatar(const QString& name, bool online) {
    return withPresenceDot(new Initial(name, 46), 48, 14, online);
}

QWidget* line(const QString& text, const TextStyle& style) {
    return new TextBlock(text, style, {1, Qt::AlignLeft, true});
}

QWidget* studentCard(const Json& student, const QDateTime& now) {
    const QString name = plainText(student.value("name", Json()));
    // The type is checked before get<bool>, which throws on a value that is not a boolean. A
    // missing field, or a text such as "true", therefore counts as offline.
    const Json* onlineField = field(student, "online");
    const bool online = onlineField && onlineField->is_boolean() && onlineField->get<bool>();

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(avatar(name, online), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(line(name, {TLV::text(15, QFont::Bold), colors::ink}));
    text->addWidget(line(plainText(student.value("course", Json())) + QStringLiteral(" · ") +
                             plainText(student.value("classes_a_week", Json())) + QStringLiteral("× a week"),
                         {TLV::text(13), colors::body}));
    text->addWidget(line(QStringLiteral("Parent: ") + plainText(student.value("parent", Json())) +
                             QStringLiteral(" · ") + plainText(student.value("country", Json())),
                         {TLV::text(13), colors::body}));
    text->addWidget(
        line(_seen(online, student.value("last_seen", Json()), now), {TLV::text(12), colors::muted}));
    row->addLayout(text, 1);
    return new Panel(body, 18);
}

}  // namespace

StudentsPage::StudentsPage(Session& session, std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent), _now(std::move(now)) {
    // Calling an empty std::function throws, so a caller that passes no clock gets the current UTC
    // time. The clock is kept rather than one reading, because build asks it for the time on each
    // run.
    if (!_now) _now = [] { return QDateTime::currentDateTimeUtc(); };

    auto* searchField = new TextField({});
    searchField->setLeadingIcon(Icon::search);
    _search = searchField->edit();
    _search->setObjectName(QStringLiteral("studentSearch"));
    _search->setFont(TLV::text(14));
    _search->setPlaceholderText(QStringLiteral("Search students…"));
    _search->setAccessibleName(QStringLiteral("Search students"));

    _view = new ApiView(
        session, QStringLiteral("/api/teach/students/"),
        [this](const ApiResult& result, const std::function<void()>&) { return build(result.map()); });
    // The query is stored before the rebuild because build filters by it. It is lowered here and
    // each name is lowered in build; both are needed for the search to ignore case.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _query = text.toLower();
        _view->rebuild();
    });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(searchField);
    column->addWidget(_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(
        QStringLiteral("My students"),
        QStringLiteral(
            "The students you teach now: their course, parent, time zone and when they were last online."),
        {}, {content}));
}

// Filters by name alone: the query "ann" keeps "Hannah", while a match in the course or parent
// does not count. An empty query is contained in every name, so the first build shows all
// students. The time is read once, so all cards of one build are measured from the same moment.
QWidget* StudentsPage::build(const Json& answer) {
    QList<QWidget*> cards;
    const Json* students = field(answer, "students");
    const QDateTime now = _now();
    if (students && students->is_array()) {
        for (const Json& student : *students) {
            if (!student.is_object()) continue;  // not a student: left out
            const QString name = plainText(student.value("name", Json())).toLower();
            if (name.contains(_query)) cards << studentCard(student, now);
        }
    }
    // An answer without a "students" array also ends here, since the list of cards stays empty.
    if (cards.isEmpty()) return new Panel(new EmptyState(QStringLiteral("No students yet"), Icon::users), 20);
    return new CardGrid(cards);
}

// The cards become children of the grid, which then deletes them with itself. From here on only
// _cards may be used, as the parameter has been moved from. Two columns are the starting state,
// until the first resize tells the real width.
CardGrid::CardGrid(QList<QWidget*> cards, QWidget* parent)
    : QWidget(parent), _cards(std::move(cards)), _grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("cardGrid"));
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(kGap);
    for (QWidget* card : _cards) card->setParent(this);
    arrange(2);
}

void CardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The limit itself still gives two columns: 900 wide means 2, 901 means 3. The cards are
    // placed again only when the count changes, not on every step of a resize.
    const int wanted = event->size().width() > kWideAbove ? 3 : 2;
    if (wanted != _columns) arrange(wanted);
}

// Takes every card out of the layout before placing it again; removeWidget does not delete the
// card, which stays a child of the grid. Cards fill row by row: the card at index 4 sits in row 1,
// column 1 with three columns, and in row 2, column 0 with two.
void CardGrid::arrange(int columns) {
    _columns = columns;
    for (QWidget* card : _cards) _grid->removeWidget(card);
    // All three stretches are set each time, even for two columns. Otherwise the third column
    // would keep its stretch after a change from 3 to 2 and hold a share of the width with nothing
    // in it.
    for (int c = 0; c < 3; ++c) _grid->setColumnStretch(c, c < columns ? 1 : 0);
    for (qsizetype i = 0; i < _cards.size(); ++i)
        _grid->addWidget(_cards[i], int(i) / columns, int(i) % columns, Qt::AlignTop);
}

}  // namespace tlv::tutor
