#include "widgets/dialog.h"

#include "async.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/soft_shadow.h"

#include <algorithm>
#include <utility>

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tlv {
namespace {

constexpr int kBoxWidth = 440;
constexpr int kBoxPadding = 24;
constexpr int kWindowMargin = 24;
constexpr qreal kBoxRadius = 18;
const QColor kScrim(0x0F, 0x1B, 0x3D, 0x59);
const QColor kShadow(0x0F, 0x1B, 0x3D, 0x40);

class DialogBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
    }
};

// A frameless see-through dialog laid over its parent's whole window: a dimmed backdrop with the
// white box in the middle. Covering the window is what lets a click beside the box be seen.
class MessageDialog : public QDialog {
public:
    MessageDialog(QWidget* parent, const QString& title, const QString& text, const QString& cancelLabel,
                  const QString& confirmLabel, Continuation<bool> done)
        : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
          _done(std::move(done)),
          _box(new DialogBox(this)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("dialog"));
        setWindowTitle(title);
        _box->setObjectName(QStringLiteral("dialogBox"));
        auto* column = new QVBoxLayout(_box);
        column->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
        column->setSpacing(0);

        auto* titleLabel = new QLabel(title, _box);
        titleLabel->setObjectName(QStringLiteral("dialogTitle"));
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setWordWrap(true);
        applyTextStyle(titleLabel, TLV::display(22));
        column->addWidget(titleLabel);
        column->addSpacing(10);

        auto* textLabel = new QLabel(text, _box);
        textLabel->setObjectName(QStringLiteral("dialogText"));
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setWordWrap(true);
        applyTextStyle(textLabel, {TLV::text(14), colors::body});
        column->addWidget(textLabel);
        column->addSpacing(24);

        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(10);
        buttons->addStretch(1);
        if (!cancelLabel.isEmpty()) {
            QPushButton* cancel = makeButton(cancelLabel, ButtonKind::text, _box);
            cancel->setObjectName(QStringLiteral("dialogCancel"));
            cancel->setAutoDefault(false);
            connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
            buttons->addWidget(cancel);
        }
        QPushButton* confirm = makeButton(confirmLabel, ButtonKind::filled, _box);
        confirm->setObjectName(QStringLiteral("dialogConfirm"));
        confirm->setDefault(true);
        connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(confirm);
        column->addLayout(buttons);

        connect(this, &QDialog::finished, this, [this](int result) {
            const Continuation<bool> answer = std::exchange(_done, {});
            answer(result == QDialog::Accepted);
            deleteLater();
        });
        if (parent) parent->window()->installEventFilter(this);
        cover();
    }

    // The receiver went away: close without answering.
    void drop() {
        _done = {};
        reject();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (parentWidget() && watched == parentWidget()->window() &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            cover();
        return QDialog::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        const int width = std::min(kBoxWidth, std::max(0, this->width() - 2 * kWindowMargin));
        const int height = _box->heightForWidth(width);
        _box->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (_covering) painter.fillRect(rect(), kScrim);
        paintSoftShadow(painter, QRectF(_box->geometry()).adjusted(8, 8, -8, -8).translated(0, 16), kShadow,
                        40);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (!_box->geometry().contains(event->position().toPoint())) {
            reject();
            return;
        }
        QDialog::mousePressEvent(event);
    }

private:
    void cover() {
        const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
        _covering = window != nullptr;
        if (window) {
            setGeometry(window->geometry());
            return;
        }
        // Without a window to cover, just the box and room for its shadow, centred on the screen.
        const QSize size(kBoxWidth + 2 * kWindowMargin,
                         _box->heightForWidth(kBoxWidth) + 2 * kWindowMargin + kWindowMargin);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        setGeometry(QRect(screen.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }

    Continuation<bool> _done;
    DialogBox* _box;
    bool _covering = false;
};

}  // namespace

QDialog* showDialog(QWidget* parent, const QString& title, const QString& text, const QString& cancelLabel,
                    const QString& confirmLabel, const QObject* receiver,
                    std::function<void(bool confirmed)> done) {
    auto* dialog = new MessageDialog(parent, title, text, cancelLabel, confirmLabel,
                                     Continuation<bool>(receiver, std::move(done)));
    if (receiver) QObject::connect(receiver, &QObject::destroyed, dialog, [dialog] { dialog->drop(); });
    dialog->open();
    return dialog;
}

}  // namespace tlv
