/*
 * Draws the navigation column and reports what the user picks in it. Clicking an entry only emits
 * its index; the look changes when the owner calls setSelected in answer. Entries keep the order
 * of the item list, so one index means the same entry in the signal, in setSelected and in
 * setCount. Academy and account texts are read from the session once, during construction.
 */
#include "shell/sidebar.h"

#include "academy/session.h"
#include "style/theme.h"
#include "widgets/count_pill.h"
#include "widgets/icon_box.h"
#include "widgets/icon_button.h"
#include "widgets/initial.h"
#include "widgets/scroll_area.h"
#include "widgets/surface.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tlv {
namespace {

constexpr int kPillRight = 12;  // from the entry's right edge

}  // namespace

SidebarItem::SidebarItem(const NavItem& item, QWidget* parent) : QAbstractButton(parent), _icon(item.icon) {
    setText(item.label);
    setAccessibleName(item.label);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches an entry, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarItem::setSelected(bool selected) {
    _selected = selected;
    update();
}

// Replaces the pill rather than updating it, and includes the count in the accessible name. A
// count of zero or less shows no pill.
void SidebarItem::setCount(long long count) {
    if (count == _count) return;
    _count = count;
    // The guarded pointer becomes null on deletion, so without a new pill the placing and painting
    // code sees none.
    delete _pill;
    if (count > 0) {
        _pill = new CountPill(count, this);
        _pill->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click on it selects the entry
        // The pill arrives after the entry may already have its size, so it cannot wait for the
        // next resize to be placed.
        placePill();
        _pill->show();
    }
    setAccessibleName(count > 0 ? text() + QStringLiteral(", ") + _pill->accessibleName() : text());
    update();
}

// Puts the pill at the right, centred vertically. In an entry 228 wide and 42 high, a 20 by 18
// pill lands at x = 228 - 12 - 20 = 196 and y = (42 - 18) / 2 = 12.
void SidebarItem::placePill() {
    if (!_pill) return;
    const QSize size = _pill->sizeHint();
    _pill->setGeometry(width() - kPillRight - size.width(), (height() - size.height()) / 2, size.width(),
                       size.height());
}

void SidebarItem::resizeEvent(QResizeEvent* event) {
    placePill();
    QAbstractButton::resizeEvent(event);
}

QSize SidebarItem::sizeHint() const {
    // Height is fixed at 42: a 20 pixel line with 11 above and below. The width is only a hint, as
    // the size policy lets the entry expand.
    return {200, 11 + 20 + 11};
}

void SidebarItem::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Paints from back to front: selected background, gold edge, hover tint, then icon and label. A
// selected entry under the mouse therefore shows both the raised background and the tint.
void SidebarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    if (_selected) {
        painter.fillPath(shape, colors::navyRaised);
        painter.save();
        // Clipping makes the 3 pixel gold edge follow the rounded corners; restore() lifts the
        // clip before the rest is drawn.
        painter.setClipPath(shape);
        painter.fillRect(QRect(0, 0, 3, height()), colors::gold);
        painter.restore();
    }
    if (_hovered || isDown()) painter.fillPath(shape, colors::onNavyHover);

    const QColor ink = _selected ? colors::white : colors::onNavy;
    painter.setPen(ink);
    painter.setFont(iconFont(18));
    painter.drawText(QRect(12, 0, 18, height()), Qt::AlignCenter, iconGlyph(_icon));
    painter.setFont(TLV::text(14, _selected ? QFont::Bold : QFont::Medium));
    // The label stops short of the count's pill.
    const int room = width() - 54 - (_pill ? _pill->sizeHint().width() + kPillRight : 0);
    // The 54 is the 42 pixels left of the label plus 12 free at the right. With a 20 wide pill in
    // a 228 wide entry the room is 228 - 54 - 32 = 142, so the label ends at 184, 12 pixels before
    // the pill.
    painter.drawText(QRect(12 + 18 + 12, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, room));
}

Sidebar::Sidebar(Session& session, const QList<NavItem>& items, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(session));

    auto* list = new QWidget;
    auto* entries = new QVBoxLayout(list);
    entries->setContentsMargins(10, 0, 10, 8);
    entries->setSpacing(0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const NavItem& item = items[i];
        // A heading appears just above the item that carries the group, so only the first item of
        // a group should set it.
        if (item.group) {
            auto* heading = makeText(*item.group, {TLV::text(12, QFont::DemiBold), colors::onNavyMuted},
                                     {1, Qt::AlignLeft, true}, QStringLiteral("groupHeading"));
            heading->setContentsMargins(14, 18, 14, 6);
            entries->addWidget(heading);
        }
        auto* entry = new SidebarItem(item);
        // The index is captured by value, so each entry keeps its own after the loop moves on.
        connect(entry, &QAbstractButton::clicked, this, [this, i] { Q_EMIT selected(int(i)); });
        entries->addWidget(entry);
        entries->addSpacing(2);
        _entries << entry;
    }
    // The stretch takes up spare height, keeping the entries together at the top.
    entries->addStretch(1);
    auto* scroll = new QScrollArea;
    // The list follows the viewport's width; with the horizontal bar off, long labels are
    // shortened instead of scrolled.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    styleScrollArea(scroll, ScrollBarLook::navy);
    scroll->setObjectName(QStringLiteral("sidebarEntries"));
    // Only the entries take the spare height, so the header and account block stay in view while
    // they scroll.
    column->addWidget(scroll, 1);

    auto* account = new QWidget;
    auto* accountRow = new QVBoxLayout(account);
    accountRow->setContentsMargins(12, 12, 12, 12);
    accountRow->addWidget(accountBlock(session));
    column->addWidget(account);
}

QWidget* Sidebar::header(Session& session) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 22, 18, 8);
    row->setSpacing(10);
    auto* mark = new IconBox(Icon::moon, 36, 10, colors::navyRaised, colors::gold, 18);
    mark->setBorder(colors::navyLine);
    mark->setObjectName(QStringLiteral("sidebarMark"));
    row->addWidget(mark, 0, Qt::AlignVCenter);
    // Without an academy in the session the app's own name stands in.
    auto* name = new TextBlock(session.academy() ? session.academy()->name : QStringLiteral("Tilavo"),
                               TLV::display(17, colors::white), {2, Qt::AlignLeft, true});
    name->setObjectName(QStringLiteral("sidebarAcademy"));
    row->addWidget(name, 1);
    return header;
}

QWidget* Sidebar::accountBlock(Session& session) {
    auto* block = new Surface(colors::navyRaised, 14);
    block->setObjectName(QStringLiteral("accountBlock"));
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new Initial(session.name(), 34, true));

    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* name =
        new TextBlock(session.name(), {TLV::text(14, QFont::Bold), colors::white}, {1, Qt::AlignLeft, true});
    name->setObjectName(QStringLiteral("accountName"));
    // A missing profile or role label gives an empty line under the name.
    const QString roleLabel =
        session.me() ? textField(*session.me(), "role_label").value_or(QString()) : QString();
    auto* role = new TextBlock(roleLabel, {TLV::text(12), colors::onNavyMuted}, {1, Qt::AlignLeft, true});
    role->setObjectName(QStringLiteral("accountRole"));
    text->addWidget(name);
    text->addWidget(role);
    row->addLayout(text, 1);

    // Built during construction, so signOutButton() is set once the constructor returns. The click
    // is only passed on as a signal; signing out is up to the owner.
    _signOut = makeIconButton(Icon::logOut, QStringLiteral("Sign out"), colors::onNavyMuted,
                              colors::onNavyHover, 34);
    _signOut->setObjectName(QStringLiteral("signOut"));
    connect(_signOut, &QToolButton::clicked, this, &Sidebar::signOutRequested);
    row->addWidget(_signOut, 0, Qt::AlignVCenter);
    return block;
}

void Sidebar::setSelected(int index) {
    // Visits every entry so the previous one is cleared; an index that matches none, such as -1,
    // leaves nothing selected.
    for (qsizetype i = 0; i < _entries.size(); ++i) _entries[i]->setSelected(i == index);
}

void Sidebar::setCount(int index, long long count) {
    // An index outside the list is ignored.
    if (index >= 0 && index < _entries.size()) _entries[index]->setCount(count);
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colors::ink);
}

}  // namespace tlv
