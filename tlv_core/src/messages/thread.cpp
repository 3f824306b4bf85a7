#include "messages/thread.h"

#include "academy/api.h"
#include "academy/session.h"
#include "messages/bubble.h"
#include "messages/drafts.h"
#include "messages/message_column.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/notice.h"
#include "widgets/on_screen_watch.h"
#include "widgets/scroll_area.h"
#include "widgets/spinner.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"

#include <cmath>

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tlv::messages {

const QString Thread::kNotSentText = QStringLiteral("Not sent. Try again.");

Thread::Thread(Session& session, Open open, std::function<void()> onRead, Clock& clock, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _open(std::move(open)),
      _onRead(std::move(onRead)),
      _drafts(Drafts::of(session)),
      _body(new QStackedLayout),
      _list(new QScrollArea),
      _column(nullptr),
      _title(makeText(_open.name, TLV::display(20), {1, Qt::AlignLeft, true}, QStringLiteral("threadTitle"))),
      _notice(new Notice({}, Tone::red, Icon::alertCircle)),
      _composer(new TextArea(1, 4)),
      _send(makeButton(QStringLiteral("Send"), ButtonKind::filled)),
      _scroll(new QVariantAnimation(this)),
      _poll(clock.ticker(kPollEvery, this)) {
    setObjectName(QStringLiteral("thread"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 18, 24, 16);
    headerRow->addWidget(_title);
    column->addWidget(header);
    column->addWidget(new Divider);

    // The messages on a pale ground: a spinner until the first answer, then the list or the empty state.
    auto* ground = new QWidget;
    ground->setObjectName(QStringLiteral("threadGround"));
    ground->setAutoFillBackground(true);
    QPalette pale = ground->palette();
    pale.setColor(QPalette::Window, colors::page);
    ground->setPalette(pale);
    ground->setLayout(_body);
    _body->addWidget(centredSpinner());
    _list->setObjectName(QStringLiteral("messageList"));
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollArea(_list);
    _column = new MessageColumn(_list);
    _body->addWidget(_list);
    column->addWidget(ground, 1);

    auto* bottom = new QWidget;
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(24, 12, 24, 16);
    bottomColumn->setSpacing(10);
    _notice->setObjectName(QStringLiteral("sendError"));
    _notice->hide();
    bottomColumn->addWidget(_notice);
    auto* composerRow = new QHBoxLayout;
    composerRow->setSpacing(12);
    _composer->setObjectName(QStringLiteral("composer"));
    _composer->setHint(QStringLiteral("Write a message"));
    _composer->setAccessibleName(QStringLiteral("Write a message"));
    _composer->edit()->installEventFilter(this);
    // The conversation's draft, kept as it is typed: it outlives this thread.
    if (Drafts* drafts = _drafts) {
        _composer->setPlainText(drafts->text(base()));
        connect(_composer, &TextArea::textChanged, drafts,
                [this, drafts] { drafts->keep(base(), _composer->toPlainText()); });
        connect(drafts, &Drafts::sent, this, [this](const QString& path, const QString& typed) {
            if (path == base()) removeSent(typed);
        });
        // A send made from an earlier thread of this conversation has ended: the message may be in,
        // and another may be sent.
        connect(drafts, &Drafts::sendEnded, this, [this](const QString& path) {
            if (path != base() || _sending) return;
            updateSendButton();
            load();
        });
    }
    connect(_composer, &TextArea::textChanged, this, &Thread::updateSendButton);
    composerRow->addWidget(_composer, 1);
    _send->setObjectName(QStringLiteral("send"));
    _send->setIcon(iconImage(Icon::send, 16, colors::white));
    connect(_send, &QPushButton::clicked, this, &Thread::send);
    composerRow->addWidget(_send, 0, Qt::AlignBottom);
    bottomColumn->addLayout(composerRow);
    column->addWidget(new Divider);
    column->addWidget(bottom);

    _scroll->setDuration(kScrollMs);
    _scroll->setEasingCurve(QEasingCurve::OutCubic);
    _scroll->setStartValue(0.0);
    _scroll->setEndValue(1.0);
    // The end is read at every step: a bubble added just now may be laid out while the list scrolls.
    connect(_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        QScrollBar* bar = _list->verticalScrollBar();
        bar->setValue(_scrollFrom + int(std::lround((bar->maximum() - _scrollFrom) * value.toDouble())));
    });

    updateSendButton();
    present();
    connect(_poll, &Ticker::ticked, this, &Thread::load);
    _poll->start();
    load();
    // As the contacts: no polls while the conversation can't be seen, a load when it can again.
    _onScreenWatch = std::make_unique<OnScreenWatch>(this, [this](bool onScreen) {
        if (!onScreen) return _poll->stop();
        if (_poll->active()) return;
        load();
        _poll->start();
    });
}

void Thread::setTitle(const QString& title) {
    _open.name = title;
    _title->setText(title);
}

void Thread::load() {
    Api* api = _session.api();
    if (!api) return;
    const quint64 asked = ++_asked;
    api->get(base() + readQuery(), this, [this, asked](const ApiResult& result) {
        // Polls may be answered out of order: an older list never replaces a newer one.
        if (!result.ok() || asked <= _applied) return;
        _applied = asked;
        const Json& list = member(result.map(), "messages");
        Json fresh = list.is_array() ? list : Json::array();
        const bool changed = fresh.size() != _messages.size();
        // Always taken: a tick turning "read" changes no count.
        _messages = std::move(fresh);
        _loaded = true;
        present();
        if (!changed) return;
        if (!_open.office)
            if (Api* now = _session.api())
                now->post(base() + QStringLiteral("read/"), std::nullopt, this, [this](const ApiResult&) {
                    if (_onRead) _onRead();
                });
        toEnd();
    });
}

void Thread::send() {
    const QString typed = _composer->toPlainText();
    const QString text = typed.trimmed();
    Api* api = _session.api();
    Drafts* drafts = _drafts;
    if (text.isEmpty() || _sending || !api || !drafts || drafts->sending(base())) return;
    _sending = true;
    drafts->beginSend(base());
    showError({});
    updateSendButton();
    // Answered to the drafts, which outlive this thread: the teacher may have left the conversation
    // meanwhile, and its draft must lose the text that was stored all the same.
    api->post(base(), Json{{"body", toStdString(text)}}, drafts,
              [drafts, path = base(), typed, thread = QPointer<Thread>(this)](const ApiResult& result) {
                  if (result.status() == 201) drafts->removeSent(path, typed);
                  drafts->endSend(path);
                  if (thread) thread->sendAnswered(result);
              });
}

void Thread::sendAnswered(const ApiResult& result) {
    _sending = false;
    if (result.status() == 201) {
        // Every poll still under way may have been answered before the message was stored.
        _applied = _asked;
        // One answered since may have brought it already.
        if (!holdsMessage(_messages, result.map())) _messages.push_back(result.map());
        present();
    } else {
        // A 2xx other than 201 carries no error to show: its body may be the very message.
        showError(result.ok() ? kNotSentText : result.error(kNotSentText));
    }
    updateSendButton();
    toEnd();
}

void Thread::removeSent(const QString& typed) {
    // The teacher may have typed on while the message was under way: that stays, cursor and all.
    QPlainTextEdit* edit = _composer->edit();
    const QString now = edit->toPlainText();
    const QString rest = unsentRest(now, typed);
    if (rest.isEmpty()) return _composer->setPlainText({});
    if (rest.size() == now.size()) return;
    QTextCursor cursor(edit->document());
    cursor.setPosition(int(now.size() - rest.size()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void Thread::showError(const QString& error) {
    _error = error;
    _notice->setText(error);
    _notice->setVisible(!error.isEmpty());
}

void Thread::updateSendButton() {
    const bool underWay = _sending || (_drafts && _drafts->sending(base()));
    _send->setEnabled(!underWay && !_composer->toPlainText().trimmed().isEmpty());
}

void Thread::present() {
    if (!_loaded) return _body->setCurrentIndex(0);
    if (_messages.empty()) {
        if (!_empty) {
            _empty = new EmptyState(QStringLiteral("No messages yet"),
                                    QStringLiteral("Write to ") + _open.name + QStringLiteral(" below."),
                                    Icon::messageSquare);
            _empty->setObjectName(QStringLiteral("noMessages"));
            _body->addWidget(_empty);
        }
        _column->setMessages(_messages);
        return _body->setCurrentWidget(_empty);
    }
    _body->setCurrentWidget(_list);
    _column->setMessages(_messages);
}

std::vector<Bubble*> Thread::bubbles() const {
    return _column->bubbles();
}

void Thread::toEnd() {
    // After the next layout, so that the end is where the newest message ends.
    QTimer::singleShot(0, this, [this] {
        if (!_list->isVisible()) return;
        _scroll->stop();
        // From far up, all but the last screen is jumped: no need to make every bubble on the way.
        QScrollBar* bar = _list->verticalScrollBar();
        const int screen = _list->viewport()->height();
        if (bar->maximum() - bar->value() > 2 * screen) bar->setValue(bar->maximum() - screen);
        _scrollFrom = bar->value();
        _scroll->start();
    });
}

bool Thread::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _composer->edit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter sends; Shift+Enter breaks the line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            send();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tlv::messages
