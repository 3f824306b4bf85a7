#pragma once

#include <QWidget>

namespace tlv {

// A number in a small gold pill: how many messages are unread. Counts above `kMostShown` show as
// "999+", so that an odd count never squeezes the label beside it; the accessible name has it whole.
class CountPill : public QWidget {
    Q_OBJECT

public:
    static constexpr long long kMostShown = 999;

    explicit CountPill(long long count, QWidget* parent = nullptr);

    const QString& text() const { return _text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
};

}  // namespace tlv
