#pragma once

#include "base/json.h"

#include <QWidget>

namespace tlv {
class SelectableText;
}

namespace tlv::messages {

// One message of a conversation: the teacher's own in teal at the right, others' in white at the
// left; the sender's name over the first of a run, the text (selectable), an attachment's label, and
// the time with the delivery tick of the teacher's own messages.
class Bubble : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 520;

    Bubble(const Json& message, bool showSender, QWidget* parent = nullptr);

    const Json& message() const { return _message; }
    bool showsSender() const { return _showSender; }
    bool mine() const { return _mine; }
    SelectableText* body() const { return _body; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Json _message;
    bool _showSender;
    bool _mine;
    SelectableText* _body = nullptr;
};

}  // namespace tlv::messages
