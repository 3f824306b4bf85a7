#pragma once

#include "base/json.h"

#include <chrono>

#include <QString>
#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// "Class rules": the documents the office shares, downloaded and opened with the system's program.
class ClassRulesPage : public QWidget {
    Q_OBJECT

public:
    // Documents are saved in `folder` (the system's temporary folder unless a test says otherwise).
    explicit ClassRulesPage(Session& session, const QString& folder = {}, QWidget* parent = nullptr);

    // The list from the answer of "/api/office/class-rules/" (a list; anything else has no documents).
    QWidget* build(const Json& answer);
    // Downloads one document into the folder and opens it; a failed download shows a message bar.
    void open(const Json& document);

    // The name a document is saved under: its file name without folder parts, or "class-rules-<id>"
    // when there is none left. Never a path: whatever the academy sends, the file stays in the folder.
    static QString savedName(const Json& document);
    // Whether a saved file opens with its program: documents and pictures by their extension, or,
    // for a name without one, by content. Anything else is only saved.
    static bool opensAsDocument(const QString& savedName, const QByteArray& bytes);

    // Documents are not held in memory beyond this size.
    static constexpr qint64 kMaxDocumentBytes = 50LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kSavedNoticeFor{8000};

private:
    Session& _session;
    QString _folder;
};

}  // namespace tlv::tutor
