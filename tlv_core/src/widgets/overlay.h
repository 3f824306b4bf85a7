#pragma once

#include <QPointer>
#include <QWidget>

namespace tlv {

// A modal layer drawn inside a window, over all of it: it dims what is underneath, keeps the
// keyboard inside itself (Tab and Shift+Tab go round its own controls), dismisses on Escape and on a
// click outside its content, and goes without a word when the object it belongs to goes (a page
// replaced on sign-out, say). The side sheet and the dialog are overlays.
class Overlay : public QWidget {
    Q_OBJECT

public:
    // Covers the window of `anyWidgetInWindow`; belongs to `owner` (nothing: to that window).
    Overlay(QWidget* anyWidgetInWindow, const QObject* owner);
    ~Overlay() override;

    // How dark the layer is, 0 to 1 (animations raise it).
    qreal dimming() const { return _dimming; }
    void setDimming(qreal dimming);

    // Shows the layer over everything else in the window and puts the focus inside.
    void open();

protected:
    // The part that holds the content; a click anywhere else dismisses.
    virtual QRect contentRect() const = 0;
    // Escape, a click outside, or the owner gone. `ownerGone` asks for no answer at all.
    virtual void dismiss(bool ownerGone) = 0;
    // The window changed size; the layer already covers it again.
    virtual void placeContent() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QList<QWidget*> focusables() const;
    void keepFocusInside(QWidget* now);

    qreal _dimming = 1;
    // Application-wide: it must not reach this object once its own destructor has run, when deleting
    // its children moves the focus.
    QMetaObject::Connection _focusWatch;
};

}  // namespace tlv
