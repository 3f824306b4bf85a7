#pragma once

#include <chrono>

#include <QString>
#include <QTimer>
#include <QWidget>

namespace tlv {

class TextBlock;

// The short message floating at the bottom centre of a window. One per window: a new message
// replaces the one showing. Found in the window as the child named "snackBar".
class SnackBarHost : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kShowFor{4000};
    static constexpr int kMaxWidth = 560;
    static constexpr int kMargin = 16;

    // The window's bar, made on first use.
    static SnackBarHost* of(QWidget* anyWidgetInWindow);

    // Shows `text` for `showFor`, or for the bar's own duration when that is zero.
    void showMessage(const QString& text, std::chrono::milliseconds showFor = {});
    QString text() const;

    // How long a message stays; tests shorten it.
    void setShowFor(std::chrono::milliseconds duration) { _showFor = duration; }
    const QTimer& hideTimer() const { return _hideTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit SnackBarHost(QWidget* window);
    void place();

    TextBlock* _label;
    QTimer _hideTimer;
    std::chrono::milliseconds _showFor = kShowFor;
};

// Shows `text` in the snack bar of the window holding `anyWidgetInWindow`.
SnackBarHost* showSnackBar(QWidget* anyWidgetInWindow, const QString& text,
                           std::chrono::milliseconds showFor = {});

}  // namespace tlv
