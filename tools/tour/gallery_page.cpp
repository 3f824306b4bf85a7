/*
 * Builds one scrollable sample page out of the shared widgets, with fixed texts picked to show
 * their tones, sizes and edge cases. Each helper makes one section and returns it without a
 * parent; makeGalleryPage stacks the sections through spaced() and hands the result to a
 * PageScaffold. Ownership follows the Qt widget tree: adding a widget to a layout installed on its
 * owner gives it that parent. Nothing here loads data or keeps state, so each call gives an
 * independent page.
 */
#include "gallery_page.h"

#include "style/icons.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/dropdown.h"
#include "widgets/empty_state.h"
#include "widgets/figure.h"
#include "widgets/flow_layout.h"
#include "widgets/hero_panel.h"
#include "widgets/initial.h"
#include "widgets/loading_rows.h"
#include "widgets/notice.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/switch.h"
#include "widgets/tag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace tlv {
namespace {

// Installs the column on owner, so widgets added to it later become children of owner. The zero
// margins leave outer padding to whatever holds the section, such as the Panel's 22.
QVBoxLayout* stack(QWidget* owner, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// One tag for each tone used here, in a FlowLayout so the row can break when the page is narrow.
// The labels go through fromLatin1, so keep them to Latin-1 characters.
QWidget* tags() {
    auto* row = new QWidget;
    auto* flow = new FlowLayout(8, 8, row);
    const struct {
        const char* label;
        Tone tone;
    } shown[] = {{"Scheduled", Tone::teal}, {"Waiting", Tone::amber}, {"Missed", Tone::red},
                 {"Done", Tone::green},     {"Info", Tone::blue},     {"Review", Tone::violet},
                 {"Off", Tone::grey}};
    for (const auto& tag : shown) flow->addWidget(new Tag(QString::fromLatin1(tag.label), tag.tone));
    // An empty label, to show how a Tag looks with no text.
    flow->addWidget(new Tag({}, Tone::teal));
    return new Panel(row, 22, QStringLiteral("Tags"));
}

// Each notice takes a different tone. Two of them pass no icon, which shows the look without one
// next to the others.
QWidget* notices() {
    auto* content = new QWidget;
    auto* column = stack(content, 10);
    column->addWidget(
        new Notice(QStringLiteral("Your next class starts in 10 minutes."), Tone::teal, Icon::info));
    column->addWidget(new Notice(QStringLiteral("Two students have not confirmed yet."), Tone::amber));
    column->addWidget(
        new Notice(QStringLiteral("The last call dropped before the end."), Tone::red, Icon::alertCircle));
    column->addWidget(new Notice(QStringLiteral("Attendance saved."), Tone::green, Icon::check));
    // Long enough to need several lines at normal widths, so a wrapping or height mistake shows up
    // in the picture.
    column->addWidget(new Notice(
        QStringLiteral("A long notice wraps onto more lines when the panel is narrower than its text: the "
                       "academy has changed the timetable for the coming week, so please check every class "
                       "before confirming it with your students and their families."),
        Tone::blue, Icon::calendar));
    column->addWidget(
        new Notice(QStringLiteral("New recitation notes are ready."), Tone::violet, Icon::sparkles));
    column->addWidget(new Notice(QStringLiteral("Nothing planned for Friday."), Tone::grey));
    return new Panel(content, 22, QStringLiteral("Notices"));
}

QWidget* figures() {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    line->addWidget(
        new Figure(QStringLiteral("Classes today"), QStringLiteral("6"), Icon::calendar, Tone::teal));
    line->addWidget(new Figure(QStringLiteral("Students"), QStringLiteral("24"), Icon::users, Tone::blue));
    line->addWidget(
        new Figure(QStringLiteral("To review"), QStringLiteral("3"), Icon::bookOpen, Tone::violet));
    line->addWidget(
        new Figure(QStringLiteral("This month"), QStringLiteral("$420"), Icon::wallet, Tone::grey));
    return row;
}

// The labels use gold, white and onNavy because they stand on the HeroPanel's background rather
// than on the page's own colour.
QWidget* hero() {
    auto* content = new QWidget;
    auto* column = stack(content, 8);
    auto* eyebrow = new QLabel(QStringLiteral("Next class"));
    applyTextStyle(eyebrow, {TLV::text(13, QFont::Bold), colors::gold});
    auto* title = new QLabel(QStringLiteral("Surah Al-Mulk with Yusuf"));
    applyTextStyle(title, TLV::display(26, Qt::white));
    auto* line = new QLabel(QStringLiteral("Today at 16:30 · 45 minutes · Hifz review"));
    applyTextStyle(line, {TLV::text(14), colors::onNavy});
    column->addWidget(eyebrow);
    column->addWidget(title);
    column->addWidget(line);
    column->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(makeButton(QStringLiteral("Start class"), ButtonKind::gold));
    // The stretch takes up the spare width, so the button keeps its natural size at the left.
    buttons->addStretch(1);
    column->addLayout(buttons);
    return new HeroPanel(content);
}

QWidget* emptyStates() {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    // The first state has a title and a hint, the second a title alone, so both forms can be
    // compared side by side. The Panels get 0 where the other sections pass 22.
    line->addWidget(
        new Panel(new EmptyState(QStringLiteral("No classes today"),
                                 QStringLiteral("Enjoy the rest; new classes show up here."), Icon::calendar),
                  0));
    line->addWidget(new Panel(new EmptyState(QStringLiteral("Inbox is empty"), Icon::inbox), 0));
    return row;
}

// The names try the cases initials have to cope with: two words, lower case with doubled spaces, a
// single word, and blanks with no letter at all. Sizes 32, 44 and 64 and the gold variant are
// mixed in between.
QWidget* initialsAndControls() {
    auto* content = new QWidget;
    auto* column = stack(content, 18);

    auto* people = new QWidget;
    auto* flow = new FlowLayout(12, 12, people);
    const struct {
        const char* name;
        int size;
        bool gold;
    } shown[] = {{"Amina Rahman", 32, false}, {"yusuf  ali  khan", 44, false}, {"Fatima", 64, false},
                 {"Ustadh Bilal", 44, true},  {"Maryam Idris", 64, true},      {"  ", 44, false}};
    for (const auto& person : shown)
        flow->addWidget(new Initial(QString::fromLatin1(person.name), person.size, person.gold));
    column->addWidget(people);

    auto* controls = new QWidget;
    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    auto* on = new Switch;
    on->setChecked(true);
    on->setAccessibleName(QStringLiteral("Reminders"));
    auto* off = new Switch;
    off->setAccessibleName(QStringLiteral("Sounds"));
    // Checked and disabled together, so the picture shows that an unavailable switch still tells
    // its value.
    auto* disabled = new Switch;
    disabled->setChecked(true);
    disabled->setEnabled(false);
    auto* dropdown = new Dropdown;
    dropdown->addItems(
        {QStringLiteral("This week"), QStringLiteral("This month"), QStringLiteral("All time")});
    // A minimum width keeps the box steady whatever the length of the chosen entry.
    dropdown->setMinimumWidth(220);
    line->addWidget(on);
    line->addWidget(off);
    line->addWidget(disabled);
    line->addSpacing(10);
    line->addWidget(dropdown);
    line->addStretch(1);
    column->addWidget(controls);
    return new Panel(content, 22, QStringLiteral("People and controls"));
}

QWidget* loading() {
    return new Panel(new LoadingRows(3), 22, QStringLiteral("Loading"));
}

// Gathers sections into one widget, in list order, with the given gap. The widgets must not be
// null, and they pass to the new widget.
QWidget* spaced(const QList<QWidget*>& widgets, int spacing) {
    auto* content = new QWidget;
    auto* column = stack(content, spacing);
    for (QWidget* widget : widgets) column->addWidget(widget);
    return content;
}

}  // namespace

QWidget* makeGalleryPage() {
    const QList<QWidget*> actions = {makeButton(QStringLiteral("Secondary"), ButtonKind::outlined),
                                     makeButton(QStringLiteral("Primary"), ButtonKind::filled)};
    // The scaffold gets a single child, so the 18 pixel gap between sections is set here and not
    // by the scaffold. The braced list is evaluated left to right, and its order is the order on
    // the page.
    const QList<QWidget*> children = {
        spaced({hero(), figures(), tags(), notices(), emptyStates(), loading(), initialsAndControls()}, 18)};
    return new PageScaffold(
        QStringLiteral("Gallery"),
        QStringLiteral("The building blocks every page is made of, each in all of its looks."), actions,
        children, PageScaffold::kPageWidth);
}

}  // namespace tlv
