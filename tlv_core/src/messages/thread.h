#pragma once

#include "base/clock.h"
#include "base/json.h"
#include "messages/message_rules.h"
#include "widgets/on_screen_watch.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class QVariantAnimation;

namespace tlv {
class ApiResult;
class Notice;
class TextBlock;
class Session;
class TextArea;
}  // namespace tlv

namespace tlv::messages {

class Bubble;
class Drafts;
class MessageColumn;

// One conversation: its messages, refreshed every 4 seconds, and the composer, which starts from and
// keeps the conversation's draft (`Drafts`). A thread shows one conversation for its whole life; the
// page makes a new one for another conversation.
class Thread : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPollEvery{4000};
    static constexpr int kScrollMs = 250;
    static const QString kNotSentText;

    // `onRead` runs after a person's conversation has been marked read.
    Thread(Session& session, Open open, std::function<void()> onRead, Clock& clock = Clock::system(),
           QWidget* parent = nullptr);

    const Open& conversation() const { return _open; }
    // The conversation's title may change (the office's once the academy's name is known).
    void setTitle(const QString& title);
    const Json& messages() const { return _messages; }
    bool loaded() const { return _loaded; }
    bool sending() const { return _sending; }
    const QString& error() const { return _error; }

    void load();
    void send();
    // Scrolls to the newest message once the list has been laid out.
    void toEnd();

    TextArea* composer() const { return _composer; }
    QPushButton* sendButton() const { return _send; }
    QScrollArea* list() const { return _list; }
    // The bubbles made now, oldest first: those in view and around it.
    std::vector<Bubble*> bubbles() const;
    MessageColumn* column() const { return _column; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString base() const { return _open.path; }
    QString readQuery() const { return _open.office ? QStringLiteral("?read=1") : QString(); }
    // The answer to a send of this thread's.
    void sendAnswered(const ApiResult& result);
    void present();
    // Takes the text of a stored message, `typed` as it was sent, out of the composer.
    void removeSent(const QString& typed);
    void showError(const QString& error);
    void updateSendButton();

    Session& _session;
    Open _open;
    std::function<void()> _onRead;
    Json _messages = Json::array();
    bool _loaded = false;
    bool _sending = false;
    // The sign-in's drafts, which outlive this thread; none while signed out.
    QPointer<Drafts> _drafts;
    quint64 _asked = 0;    // polls sent
    quint64 _applied = 0;  // the newest poll whose answer, or something newer, is shown
    QString _error;

    QStackedLayout* _body;
    QScrollArea* _list;
    MessageColumn* _column;
    QPointer<QWidget> _empty;
    TextBlock* _title;
    Notice* _notice;
    TextArea* _composer;
    QPushButton* _send;
    QVariantAnimation* _scroll;
    int _scrollFrom = 0;
    Ticker* _poll;
    // Last, so it goes first: it must not call back into this page once the page's own destructor
    // has run (hiding the widget on its way out sends it an event).
    std::unique_ptr<OnScreenWatch> _onScreenWatch;
};

}  // namespace tlv::messages
