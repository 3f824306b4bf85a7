/*
 * Shows one Mushaf page at a time under a toolbar with page turning, a page number field and a
 * script switch. The owner decides what is shown: buttons, keys and clicks only call back, and
 * nothing changes until the owner answers through `show`. From there `load` asks the shared page
 * store for the verses, and `present` picks the spinner, the failure text or the page from the
 * stored state. A click on an ayah comes back through `pick`, whose menu reports the kind of
 * mistake chosen.
 */
#include "call/mushaf/mushaf_view.h"

#include "call/mushaf/mushaf_page_view.h"
#include "style/icons.h"
#include "style/sheets.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/icon_button.h"
#include "widgets/spinner.h"
#include "widgets/text_block.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

constexpr qreal kFrameRadius = 20;

// The properties are set before the style sheet, because Qt does not look again at property
// selectors when a property changes later. The button has no parent until a layout takes it in.
QPushButton* segment(const QString& text, const QString& name, const QString& edge) {
    auto* button = new QPushButton(text);
    button->setProperty("tlvEdge", edge);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setProperty("tlvKind", QStringLiteral("segment"));
    button->setStyleSheet(sheets::segmentButton());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

const QString MushafView::kFailedText =
    QStringLiteral("The page couldn't load. Check the internet connection.");

// Each pair holds the value handed to `onMistake` and the label shown in the menu. The two may
// differ, as with "memory" and "Forgot", so a label can be reworded without changing what is
// reported. The order here is the order in the menu.
const QList<std::pair<QString, QString>>& MushafView::mistakeKinds() {
    static const QList<std::pair<QString, QString>> kinds = {
        {QStringLiteral("makharij"), QStringLiteral("Makharij")},
        {QStringLiteral("madd"), QStringLiteral("Madd")},
        {QStringLiteral("ghunna"), QStringLiteral("Ghunna")},
        {QStringLiteral("waqf"), QStringLiteral("Waqf")},
        {QStringLiteral("memory"), QStringLiteral("Forgot")},
        {QStringLiteral("other"), QStringLiteral("Other")}};
    return kinds;
}

// `pages` is held by reference and must outlive the view. Nothing is loaded here; the first `show`
// does that.
MushafView::MushafView(Callbacks callbacks, MushafPages& pages, QWidget* parent)
    : QWidget(parent),
      _callbacks(std::move(callbacks)),
      _pages(pages),
      _previous(
          makeIconButton(Icon::chevronLeft, QStringLiteral("Previous page"), colors::ink, colors::hover, 34)),
      _next(makeIconButton(Icon::chevronRight, QStringLiteral("Next page"), colors::ink, colors::hover, 34)),
      _pageLabel(
          makeText({}, {TLV::text(15, QFont::Bold), colors::ink}, {1}, QStringLiteral("mushafPageNumber"))),
      _goTo(new QLineEdit),
      _madani(segment(QStringLiteral("Madani"), QStringLiteral("scriptMadani"), QStringLiteral("first"))),
      _indopak(segment(QStringLiteral("IndoPak"), QStringLiteral("scriptIndopak"), QStringLiteral("last"))),
      _body(new QStackedLayout),
      _failure(makeText(kFailedText, {TLV::text(15, QFont::DemiBold), colors::body}, {0, Qt::AlignHCenter},
                        QStringLiteral("mushafFailed"))),
      _loading(new QWidget),
      _pageHolder(new QWidget) {
    setObjectName(QStringLiteral("mushaf"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Mushaf"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 20);
    column->setSpacing(12);
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    _previous->setObjectName(QStringLiteral("previousPage"));
    _next->setObjectName(QStringLiteral("nextPage"));
    connect(_previous, &QToolButton::clicked, this, [this] { turnTo(_page - 1); });
    connect(_next, &QToolButton::clicked, this, [this] { turnTo(_page + 1); });
    toolbar->addWidget(_previous);
    _pageLabel->setMinimumWidth(72);
    toolbar->addWidget(_pageLabel);
    toolbar->addWidget(_next);
    _goTo->setObjectName(QStringLiteral("goToPage"));
    _goTo->setPlaceholderText(QStringLiteral("Go to page"));
    _goTo->setAccessibleName(QStringLiteral("Go to page"));
    _goTo->setProperty("tlvKind", QStringLiteral("small"));
    _goTo->setStyleSheet(sheets::smallLineEdit());
    _goTo->setFixedWidth(110);
    connect(_goTo, &QLineEdit::returnPressed, this, [this] { goTo(_goTo->text()); });
    toolbar->addWidget(_goTo);
    toolbar->addStretch(1);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addWidget(_madani);
    segments->addWidget(_indopak);
    connect(_madani, &QPushButton::clicked, this, [this] {
        // A click has already toggled the checkable button, so it is first set back to what
        // `_script` says. With IndoPak showing, a click on Madani leaves Madani unchecked until
        // the owner calls `show` with the new script, and a click on the script already in use
        // changes nothing.
        _madani->setChecked(_script != QStringLiteral("indopak"));
        if (_script == QStringLiteral("indopak") && _callbacks.onScript)
            _callbacks.onScript(QStringLiteral("madani"));
    });
    connect(_indopak, &QPushButton::clicked, this, [this] {
        _indopak->setChecked(_script == QStringLiteral("indopak"));
        if (_script != QStringLiteral("indopak") && _callbacks.onScript)
            _callbacks.onScript(QStringLiteral("indopak"));
    });
    toolbar->addLayout(segments);
    column->addLayout(toolbar);

    auto* spinnerBox = new QVBoxLayout(_loading);
    spinnerBox->addStretch(1);
    spinnerBox->addWidget(new Spinner(colors::teal, 32), 0, Qt::AlignHCenter);
    spinnerBox->addStretch(1);
    _loading->setMinimumHeight(240);
    auto* holder = new QVBoxLayout(_pageHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* failureBox = new QWidget;
    auto* failureLayout = new QVBoxLayout(failureBox);
    failureLayout->setSpacing(14);
    failureLayout->addStretch(1);
    failureLayout->addWidget(_failure);
    auto* retry = makeButton(QStringLiteral("Retry"), ButtonKind::outlined);
    retry->setObjectName(QStringLiteral("retryPage"));
    connect(retry, &QPushButton::clicked, this, &MushafView::retry);
    failureLayout->addWidget(retry, 0, Qt::AlignHCenter);
    failureLayout->addStretch(1);
    failureBox->setMinimumHeight(240);
    // The order of adding gives the indexes `present` relies on: 0 for the spinner, 1 for the
    // failure, 2 for the page.
    _body->addWidget(_loading);
    _body->addWidget(failureBox);
    _body->addWidget(_pageHolder);
    column->addLayout(_body);
}

MushafPageView* MushafView::pageView() const {
    return _pageView;
}

void MushafView::show(int page, const QString& script, const QSet<QString>& marked) {
    // Compared before `_page` is overwritten. A new script or new marks on the same page need no
    // load, since each verse carries both scripts; `present` alone redraws them.
    const bool newPage = page != _page;
    _page = page;
    _script = script;
    _marked = marked;
    _pageLabel->setText(QStringLiteral("Page %1").arg(page));
    _previous->setEnabled(page >= 2);
    _next->setEnabled(page <= MushafPages::kPages - 1);
    _madani->setChecked(script != QStringLiteral("indopak"));
    _indopak->setChecked(script == QStringLiteral("indopak"));
    if (newPage) load();
    present();
}

// Works on a copy of `_page`, which the answer is later checked against. With the view as
// receiver, the answer is dropped once the view is gone.
void MushafView::load() {
    const int page = _page;
    _pages.loadPage(page, this, [this, page](const std::optional<QList<Verse>>& verses) {
        // A page that is no longer the one asked for, loaded or not: the newer load is on its way,
        // and a late failure must not hide a page that did come.
        if (page != _page) return;
        if (!verses) {
            _failed = true;
            return present();
        }
        _verses = verses;
        _failed = false;
        // Records which page `_verses` belongs to; `present` shows them only while this equals
        // `_page`.
        _shownPage = page;
        present();
        // An answer can be an empty list, which has no first or last key to report.
        if (!verses->isEmpty() && _callbacks.onRange)
            _callbacks.onRange(verses->first().key, verses->last().key);
        // Fetches the following page ahead, so that it is already in the store when the reader
        // turns to it; the result is ignored here. On page 604 the clamp gives 604 again rather
        // than a page that does not exist.
        const int next = std::clamp(page + 1, 1, MushafPages::kPages);
        _pages.loadPage(next, this, [](const std::optional<QList<Verse>>&) {});
    });
}

void MushafView::present() {
    if (_failed) return _body->setCurrentIndex(1);
    // After turning from page 5 to 6, `_verses` still holds page 5 until the answer comes, so the
    // spinner shows instead of the wrong page.
    if (!_verses || _shownPage != _page) return _body->setCurrentIndex(0);
    QStringList marked(_marked.begin(), _marked.end());
    // A QSet has no fixed order, so the keys are sorted to give equal sets equal text. Page 5 in
    // "madani" with 2:31 and 2:30 marked gives "5|madani|2:30,2:31", and a repeated `show` with
    // the same values keeps the present widget.
    marked.sort();
    const QString state = QStringLiteral("%1|%2|%3").arg(_shownPage).arg(_script, marked.join(u','));
    if (!_pageView || state != _presented) {
        _presented = state;
        auto* view = new MushafPageView(*_verses, _script, _marked,
                                        [this](const Verse& verse, const QPoint& at) { pick(verse, at); });
        if (_pageView) {
            _pageView->hide();
            // Deleted later, not at once, in case this call came from within one of the old view's
            // own event handlers.
            _pageView->deleteLater();
        }
        _pageView = view;
        _pageHolder->layout()->addWidget(view);
        view->show();  // now, not when the layout gets round to it: a page from the cache turns at once
    }
    _body->setCurrentIndex(2);
}

void MushafView::retry() {
    if (!_failed) return;
    // The failure text stays until the page comes, so a second failure changes nothing on screen.
    load();
}

// Asks the owner for the page and leaves `_page` alone. The range check also covers the keys,
// which still work at pages 1 and 604 where a button is disabled.
void MushafView::turnTo(int page) {
    if (page < 1 || page > MushafPages::kPages || page == _page) return;
    if (_callbacks.onPage) _callbacks.onPage(page);
}

// " 12 " asks for page 12, while "abc", "0" and "605" ask for nothing. The field is cleared in
// every case.
void MushafView::goTo(const QString& text) {
    bool ok = false;
    const int page = text.trimmed().toInt(&ok);
    _goTo->clear();
    if (ok && page >= 1 && page <= MushafPages::kPages && _callbacks.onPage) _callbacks.onPage(page);
}

// The menu deletes itself on closing, so the returned pointer is good only until then.
QMenu* MushafView::pick(const Verse& verse, const QPoint& globalPosition) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mistakeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(sheets::menu());
    // Rounded corners need a see-through window around them.
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    QAction* heading = menu->addAction(QStringLiteral("Mistake on ") + verse.key);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // Disabled so that it serves as a title and cannot be chosen.
    heading->setEnabled(false);
    // The numbers are copied out because `verse` belongs to the page view, which may be replaced
    // while the menu is open. For "2:255" they are 2 and 255.
    const int surah = verse.surah();
    const int ayah = verse.ayah();
    for (const auto& [value, label] : mistakeKinds()) {
        QAction* action = menu->addAction(label);
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, surah, ayah, value = value] {
            if (_callbacks.onMistake) _callbacks.onMistake(surah, ayah, value);
        });
    }
    // Not exec(): the class room goes on polling while the menu is open.
    menu->popup(globalPosition);
    return menu;
}

void MushafView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Right:
            return turnTo(_page + 1);
        case Qt::Key_PageUp:
        case Qt::Key_Left:
            return turnTo(_page - 1);
        default:
            QWidget::keyPressEvent(event);
    }
}

void MushafView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel line is centred on its path, so the half-pixel inset puts it on whole pixels: at
    // width 100 it runs from 0.5 to 99.5 and stays inside the widget.
    painter.setPen(QPen(colors::creamLine, 1));
    painter.setBrush(colors::cream);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFrameRadius, kFrameRadius);
}

}  // namespace tlv::call
