#pragma once

#include "base/json.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// One block of the manual text: a heading ("## " and its first line) or a paragraph as written.
struct ManualBlock {
    bool heading = false;
    QString text;
    bool operator==(const ManualBlock&) const = default;
};

// Splits the manual at runs of two or more line feeds; nothing for a blank manual.
QList<ManualBlock> manualBlocks(const QString& manual);

// "Teacher manual": the academy's manual, or the app's own four cards when the academy has none.
class ManualPage : public QWidget {
    Q_OBJECT

public:
    explicit ManualPage(Session& session, QWidget* parent = nullptr);

    // The content for the answer of "/api/teach/manual/".
    static QWidget* manualContent(const Json& answer);
};

}  // namespace tlv::tutor
