#pragma once

#include "call/mushaf/mushaf_pages.h"

#include <functional>
#include <memory>

#include <QSet>
#include <QWidget>

class QTextDocument;

namespace tlv::call {

// One laid-out Mushaf page: a "Surah n" band wherever a surah begins, and the ayahs between them in
// right-to-left justified paragraphs of Amiri Quran, each ayah followed by its gold-ringed number,
// noted ayahs underlined with a red wave. Clicking an ayah asks `pick` for a mistake kind there.
class MushafPageView : public QWidget {
    Q_OBJECT

public:
    using Pick = std::function<void(const Verse& verse, const QPoint& globalPosition)>;

    MushafPageView(const QList<Verse>& verses, const QString& script, const QSet<QString>& marked, Pick pick,
                   QWidget* parent = nullptr);

    // What the page holds, in order: "header Surah 2" and "paragraph 2:1 … 2:5".
    QStringList blocks() const;
    // The keys of the ayahs drawn underlined.
    QStringList underlined() const;
    // The text size of the ayahs: 27 for IndoPak, 29 otherwise.
    static int textSize(const QString& script);
    // The ayah drawn at `point` (in this widget), if any.
    const Verse* verseAt(const QPoint& point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    // The paragraphs point into this copy, which never changes while they live.
    const QList<Verse> _verses;
};

}  // namespace tlv::call
