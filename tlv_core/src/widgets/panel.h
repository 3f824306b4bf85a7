#pragma once

#include <QString>
#include <QWidget>

namespace tlv {

// A white bordered box around one child, optionally headed by a title with a trailing widget.
// Without a title the trailing widget is not shown (it is kept, hidden, as the panel's child).
class Panel : public QWidget {
    Q_OBJECT

public:
    Panel(QWidget* child, int inset, const QString& title = {}, QWidget* trailing = nullptr,
          QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    int inset() const { return _inset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _child;
    int _inset;
};

}  // namespace tlv
