/*
 * Shows a question box on an overlay and delivers a single answer. Button clicks, Return and a
 * dismissal all end in `answer`, which lets only the first through, hides the layer, schedules its
 * deletion and then runs the continuation. The box is positioned by hand, not by a layout of the
 * layer, so its contents must be in before `placeContent` measures it. `showDialog` builds and
 * opens the layer and returns without waiting.
 */
#include "widgets/dialog.h"

#include "base/async.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/soft_shadow.h"
#include "widgets/surface.h"
#include "widgets/text_block.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv {
namespace {

constexpr int kBoxWidth = 440;
constexpr int kBoxPadding = 24;
constexpr int kWindowMargin = 24;

// The white box in the middle of a dimmed window, with the question and its buttons.
class DialogLayer : public Overlay {
public:
    DialogLayer(QWidget* parent, const QString& title, const QString& text, const QString& cancelLabel,
                const QString& confirmLabel, ButtonKind confirmKind, const QObject* owner,
                Continuation<bool> done)
        : Overlay(parent, owner),
          _done(std::move(done)),
          _box(new Surface(colors::white, metrics::panelRadius)) {
        setObjectName(QStringLiteral("dialog"));
        setAccessibleName(title);
        _box->setParent(this);
        _box->setObjectName(QStringLiteral("dialogBox"));
        auto* column = new QVBoxLayout(_box);
        column->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
        column->setSpacing(0);
        column->addWidget(makeText(title, TLV::display(22), {}, QStringLiteral("dialogTitle")));
        column->addSpacing(10);
        column->addWidget(makeText(text, {TLV::text(14), colors::body}, {}, QStringLiteral("dialogText")));
        column->addSpacing(24);

        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(10);
        buttons->addStretch(1);
        // Without a cancel button, a dismissal still answers false.
        if (!cancelLabel.isEmpty()) {
            QPushButton* cancel = makeButton(cancelLabel, ButtonKind::text, _box);
            cancel->setObjectName(QStringLiteral("dialogCancel"));
            connect(cancel, &QPushButton::clicked, this, [this] { answer(false); });
            buttons->addWidget(cancel);
        }
        _confirm = makeButton(confirmLabel, confirmKind, _box);
        _confirm->setObjectName(QStringLiteral("dialogConfirm"));
        connect(_confirm, &QPushButton::clicked, this, [this] { answer(true); });
        buttons->addWidget(_confirm);
        column->addLayout(buttons);
        // Called during construction, this runs the version in this class. It comes last because
        // the box's height depends on the finished column.
        placeContent();
    }

    void open() {
        Overlay::open();
        // Return confirms, as in any dialog; the confirm button has the focus to show it.
        _confirm->setFocus(Qt::OtherFocusReason);
    }

protected:
    QRect contentRect() const override { return _box->geometry(); }

    void dismiss(bool ownerGone) override {
        // An owner that is gone gets no answer: the continuation is emptied before the shared
        // closing path runs.
        if (ownerGone) _done = {};
        answer(false);
    }

    void placeContent() override {
        // A window 1000 wide gives the full 440, one of 400 gives 352, and below 48 the width
        // stays at 0.
        const int width = std::min(kBoxWidth, std::max(0, this->width() - 2 * kWindowMargin));
        const int height = _box->heightForWidth(width);
        _box->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

    void paintEvent(QPaintEvent* event) override {
        Overlay::paintEvent(event);
        QPainter painter(this);
        // The shadow starts from a shape 8 smaller on each side and 16 lower than the box. The box
        // is a child widget, so it is drawn over this.
        paintSoftShadow(painter, QRectF(_box->geometry()).adjusted(8, 8, -8, -8).translated(0, 16),
                        colors::dialogShadow, 40);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // The focused button, or else confirm.
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            // The focused button is clicked rather than passed over, so Return on cancel answers
            // false.
            if (focused && _box->isAncestorOf(focused)) return focused->click();
            return answer(true);
        }
        Overlay::keyPressEvent(event);
    }

private:
    void answer(bool confirmed) {
        // A second click before the deferred deletion ends here, so `done` runs at most once.
        if (_answered) return;
        _answered = true;
        hide();
        deleteLater();
        // Held in a local, the continuation outlives this layer even if the callback destroys it,
        // and no member is touched after the call.
        const Continuation<bool> done = std::exchange(_done, {});
        done(confirmed);
    }

    Continuation<bool> _done;
    Surface* _box;
    QPushButton* _confirm = nullptr;
    bool _answered = false;
};

}  // namespace

QWidget* showDialog(QWidget* parent, const QString& title, const QString& text, const QString& cancelLabel,
                    const QString& confirmLabel, const QObject* receiver,
                    std::function<void(bool confirmed)> done, ButtonKind confirmKind) {
    auto* dialog = new DialogLayer(parent, title, text, cancelLabel, confirmLabel, confirmKind, receiver,
                                   Continuation<bool>(receiver, std::move(done)));
    dialog->open();
    return dialog;
}

}  // namespace tlv
