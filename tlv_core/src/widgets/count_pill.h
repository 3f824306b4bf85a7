#pragma once

#include <QWidget>

namespace tlv {

// A number in a small gold pill: how many messages are unread.
class CountPill : public QWidget {
    Q_OBJECT

public:
    explicit CountPill(long long count, QWidget* parent = nullptr);

    const QString& text() const { return _text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
};

}  // namespace tlv
