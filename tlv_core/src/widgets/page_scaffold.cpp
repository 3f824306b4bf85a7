#include "widgets/page_scaffold.h"

#include "style/theme.h"
#include "widgets/centred_column.h"
#include "widgets/flow_layout.h"
#include "widgets/hero_panel.h"
#include "widgets/scroll_area.h"
#include "widgets/text_block.h"

#include <algorithm>

#include <QPainter>
#include <QVBoxLayout>

namespace tlv {
namespace {

constexpr int kSubtitleWidth = 620;

// The scrolled surface, painted in the page colour.
class PageCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colors::page); }
};

// The title and subtitle; it asks for the width of its text on one line, the subtitle capped.
class TitleBlock : public QWidget {
public:
    TitleBlock(TextBlock* title, TextBlock* subtitle) : _title(title), _subtitle(subtitle) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(title);
        column->addWidget(subtitle);
    }

    QSize sizeHint() const override {
        // A couple of pixels of slack, so rounding never wraps the last word.
        int width = _title->sizeHint().width() + 2;
        if (!_subtitle->isHidden())
            width = std::max(width, std::min(_subtitle->sizeHint().width() + 2, kSubtitleWidth));
        return {width, heightForWidth(width)};
    }

private:
    TextBlock* _title;
    TextBlock* _subtitle;
};

}  // namespace

PageScaffold::PageScaffold(const QString& title, const QString& subtitle, const QList<QWidget*>& actions,
                           const QList<QWidget*>& children, int maxWidth, QWidget* parent)
    : QScrollArea(parent) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollArea(this);
    QPalette pagePalette = viewport()->palette();
    pagePalette.setColor(QPalette::Window, colors::page);
    viewport()->setPalette(pagePalette);
    viewport()->setAutoFillBackground(true);

    auto* canvas = new PageCanvas;
    canvas->setObjectName(QStringLiteral("pageCanvas"));
    HeroPanel::makeShadowHost(canvas);
    auto* centring = new CentredColumnLayout(canvas, maxWidth + 64);
    auto* column = new QWidget(canvas);
    column->setObjectName(QStringLiteral("pageColumn"));
    centring->addWidget(column);
    _column = new QVBoxLayout(column);
    _column->setContentsMargins(32, 28, 32, 40);
    _column->setSpacing(0);

    _title = makeText(title, TLV::display(34), {}, QStringLiteral("pageTitle"));
    _subtitle = makeText(subtitle, TLV::subtitle(), {}, QStringLiteral("pageSubtitle"));
    _subtitle->setMaximumWidth(kSubtitleWidth);
    // Only hidden here: showing a label before it has a parent would open it as a window.
    if (subtitle.isEmpty()) _subtitle->hide();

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

    setScrolledWidget(this, canvas);
}

QString PageScaffold::title() const {
    return _title->text();
}

QString PageScaffold::subtitle() const {
    return _subtitle->text();
}

void PageScaffold::setTitle(const QString& title) {
    _title->setText(title);
    _header->updateGeometry();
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
