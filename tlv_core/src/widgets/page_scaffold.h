#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

class QVBoxLayout;

namespace tlv {

class TextBlock;

// The frame of every page: a scrolling column, at most `maxWidth` wide and centred, headed by the
// page title, its subtitle and the page's actions, with the page's own widgets below.
class PageScaffold : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kPageWidth = 1100;
    static constexpr int kSettingsWidth = 760;

    PageScaffold(const QString& title, const QString& subtitle, const QList<QWidget*>& actions,
                 const QList<QWidget*>& children, int maxWidth = kPageWidth, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    void setSubtitle(const QString& subtitle);
    void setTitle(const QString& title);
    // Adds a widget below the others.
    void addChild(QWidget* child);

    // The title block and the actions row, side by side or one above the other.
    QWidget* header() const { return _header; }
    // The row of actions; null when the page has none.
    QWidget* actions() const { return _actions; }

private:
    QWidget* _header;
    QWidget* _actions = nullptr;
    TextBlock* _title;
    TextBlock* _subtitle;
    QVBoxLayout* _column;
};

}  // namespace tlv
