#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

namespace tlv {
class Session;
}

namespace tlv::messages {

// What the teacher has typed and not sent, per conversation. It belongs to the sign-in (it goes with
// the session's `Api`), so it outlives threads and pages, which the shell makes anew each time they
// are shown, and no one signing in after the teacher sees it.
class Drafts : public QObject {
    Q_OBJECT

public:
    // The drafts of the session's sign-in; null while signed out.
    static Drafts* of(const Session& session);

    QString text(const QString& path) const { return _texts.value(path); }
    void keep(const QString& path, const QString& text);
    // A message sent from `path`, `typed` as it was sent, has been stored: of its draft, only what
    // was typed after it stays, whether or not a thread shows the conversation by now.
    void removeSent(const QString& path, const QString& typed);

    // A message of `path` is on its way: no thread of that conversation sends another meanwhile,
    // whichever thread shows it by then.
    void beginSend(const QString& path) { _sending.insert(path); }
    void endSend(const QString& path);
    bool sending(const QString& path) const { return _sending.contains(path); }

signals:
    // For the thread showing `path`, whichever that is by now.
    void sent(const QString& path, const QString& typed);
    void sendEnded(const QString& path);

private:
    explicit Drafts(QObject* parent) : QObject(parent) {}

    QHash<QString, QString> _texts;  // by conversation path
    QSet<QString> _sending;
};

}  // namespace tlv::messages
