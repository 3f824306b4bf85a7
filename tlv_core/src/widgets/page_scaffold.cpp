#include "widgets/page_scaffold.h"

#include "theme.h"
#include "widgets/flow_layout.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tlv {
namespace {

constexpr int kSubtitleWidth = 620;

// Holds one widget at most `maxWidth` wide, centred horizontally, as tall as it needs at that width.
class CentredColumnLayout : public QLayout {
public:
    CentredColumnLayout(QWidget* parent, int maxWidth) : QLayout(parent), _maxWidth(maxWidth) {
        setContentsMargins(0, 0, 0, 0);
    }
    ~CentredColumnLayout() override { delete _item; }

    void addItem(QLayoutItem* item) override {
        delete _item;
        _item = item;
    }
    int count() const override { return _item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? _item : nullptr; }
    QLayoutItem* takeAt(int index) override {
        if (index != 0) return nullptr;
        return std::exchange(_item, nullptr);
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        if (!_item) return 0;
        const int column = std::min(width, _maxWidth);
        return _item->hasHeightForWidth() ? _item->heightForWidth(column) : _item->sizeHint().height();
    }
    QSize minimumSize() const override { return _item ? _item->minimumSize() : QSize(); }
    QSize sizeHint() const override {
        if (!_item) return {};
        const int width =
            std::min(_maxWidth, std::max(_item->sizeHint().width(), _item->minimumSize().width()));
        return {width, heightForWidth(width)};
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        if (!_item) return;
        const int width = std::min(rect.width(), _maxWidth);
        _item->setGeometry(
            QRect(rect.x() + (rect.width() - width) / 2, rect.y(), width, heightForWidth(width)));
    }

private:
    QLayoutItem* _item = nullptr;
    int _maxWidth;
};

// The scrolled surface, painted in the page colour whatever style sheets say about scroll areas.
class PageCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colors::page); }
};

// The title and subtitle; it asks for the width of its text on one line, the subtitle capped.
class TitleBlock : public QWidget {
public:
    TitleBlock(QLabel* title, QLabel* subtitle) : _title(title), _subtitle(subtitle) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(title);
        column->addWidget(subtitle);
    }

    QSize sizeHint() const override {
        // A couple of pixels of slack, so rounding never wraps the last word.
        int width = QFontMetrics(_title->font()).horizontalAdvance(_title->text()) + 2;
        if (!_subtitle->isHidden()) {
            const int subtitle = QFontMetrics(_subtitle->font()).horizontalAdvance(_subtitle->text()) + 2;
            width = std::max(width, std::min(subtitle, kSubtitleWidth));
        }
        return {width, heightForWidth(width)};
    }

private:
    QLabel* _title;
    QLabel* _subtitle;
};

}  // namespace

PageScaffold::PageScaffold(const QString& title, const QString& subtitle, const QList<QWidget*>& actions,
                           const QList<QWidget*>& children, int maxWidth, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pagePalette = viewport()->palette();
    pagePalette.setColor(QPalette::Window, colors::page);
    viewport()->setPalette(pagePalette);
    viewport()->setAutoFillBackground(true);

    auto* canvas = new PageCanvas;
    canvas->setObjectName(QStringLiteral("pageCanvas"));
    auto* centring = new CentredColumnLayout(canvas, maxWidth + 64);
    auto* column = new QWidget(canvas);
    column->setObjectName(QStringLiteral("pageColumn"));
    centring->addWidget(column);
    _column = new QVBoxLayout(column);
    _column->setContentsMargins(32, 28, 32, 40);
    _column->setSpacing(0);

    _title = new QLabel(title);
    _title->setObjectName(QStringLiteral("pageTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    applyTextStyle(_title, TLV::display(34));
    _subtitle = new QLabel(subtitle);
    _subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    _subtitle->setTextFormat(Qt::PlainText);
    _subtitle->setWordWrap(true);
    _subtitle->setMaximumWidth(kSubtitleWidth);
    // Only hidden here: showing a label before it has a parent would open it as a window.
    if (subtitle.isEmpty()) _subtitle->hide();
    applyTextStyle(_subtitle, {TLV::text(15), colors::body});

    // Title block and actions share a line when both fit, ends apart and lower edges level;
    // otherwise the actions wrap below.
    _header = new QWidget(column);
    _header->setObjectName(QStringLiteral("pageHeader"));
    auto* headerFlow = new FlowLayout(16, 12, _header);
    headerFlow->setJustify(FlowLayout::Justify::spaceBetween);
    headerFlow->setLineAlignment(Qt::AlignBottom);
    auto* titleBlock = new TitleBlock(_title, _subtitle);
    titleBlock->setObjectName(QStringLiteral("pageTitleBlock"));
    headerFlow->addWidget(titleBlock);
    if (!actions.isEmpty()) {
        _actions = new QWidget(_header);
        _actions->setObjectName(QStringLiteral("pageActions"));
        auto* actionFlow = new FlowLayout(8, 8, _actions);
        for (QWidget* action : actions) actionFlow->addWidget(action);
        headerFlow->addWidget(_actions);
    }
    _column->addWidget(_header);
    _column->addSpacing(22);
    for (QWidget* child : children) _column->addWidget(child);

    setWidget(canvas);
}

QString PageScaffold::title() const {
    return _title->text();
}

QString PageScaffold::subtitle() const {
    return _subtitle->text();
}

void PageScaffold::setSubtitle(const QString& subtitle) {
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
    _header->updateGeometry();
}

void PageScaffold::addChild(QWidget* child) {
    _column->addWidget(child);
}

}  // namespace tlv
