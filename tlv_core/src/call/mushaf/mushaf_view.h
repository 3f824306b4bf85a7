#pragma once

#include "call/mushaf/mushaf_pages.h"

#include <functional>
#include <optional>

#include <QPointer>
#include <QSet>
#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace tlv {
class TextBlock;
}

namespace tlv::call {

class MushafPageView;

// The Mushaf page the teacher turns for the student in the class room. It shows whatever page and
// script it is given and asks for changes through its callbacks; the class room sends them to the
// academy and hands back what the call record then says.
class MushafView : public QWidget {
    Q_OBJECT

public:
    static const QString kFailedText;

    struct Callbacks {
        std::function<void(int page)> onPage;
        std::function<void(const QString& script)> onScript;
        std::function<void(int surah, int ayah, const QString& kind)> onMistake;
        std::function<void(const QString& firstKey, const QString& lastKey)> onRange;
    };

    explicit MushafView(Callbacks callbacks, MushafPages& pages = MushafPages::instance(),
                        QWidget* parent = nullptr);

    // The page, script and noted ayahs to show; a new page loads, the rest only redraws.
    void show(int page, const QString& script, const QSet<QString>& marked);

    int mushafPage() const { return _page; }
    int shownPage() const { return _shownPage; }
    bool failed() const { return _failed; }
    const std::optional<QList<Verse>>& verses() const { return _verses; }
    MushafPageView* pageView() const;
    // The "Go to page" field's entry, as if submitted.
    void goTo(const QString& text);
    // Opens the mistake menu for an ayah at a point on screen; returns it for tests.
    QMenu* pick(const Verse& verse, const QPoint& globalPosition);

    static const QList<std::pair<QString, QString>>& mistakeKinds();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void retry();
    void present();
    void turnTo(int page);

    Callbacks _callbacks;
    MushafPages& _pages;
    int _page = 0;
    QString _script;
    QSet<QString> _marked;
    std::optional<QList<Verse>> _verses;
    bool _failed = false;
    int _shownPage = 0;
    QString _presented;  // what the page view shows, to make it again only when that changes

    QToolButton* _previous;
    QToolButton* _next;
    TextBlock* _pageLabel;
    QLineEdit* _goTo;
    QPushButton* _madani;
    QPushButton* _indopak;
    QStackedLayout* _body;
    TextBlock* _failure;
    QWidget* _loading;
    QWidget* _pageHolder;
    QPointer<MushafPageView> _pageView;
};

}  // namespace tlv::call
