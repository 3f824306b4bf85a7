#include "office_pages/class_rules_page.h"

#include "academy/api.h"
#include "academy/session.h"
#include "base/file_names.h"
#include "office_pages/office_rules.h"
#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "platform/download_marker.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/icon_box.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/snack_bar.h"
#include "widgets/text_block.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

Q_LOGGING_CATEGORY(lcClassRules, "tlv.classrules")

const QString kNotOpenedText = QStringLiteral("The document couldn't be opened.");

// What opens with one click: documents whose programs show them without running anything in them.
bool documentExtension(const QString& suffix) {
    static const QStringList documents = {
        QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("odt"),
        QStringLiteral("ods"),  QStringLiteral("odp"),  QStringLiteral("rtf"),  QStringLiteral("txt"),
        QStringLiteral("csv"),  QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("webp"), QStringLiteral("bmp")};
    return documents.contains(suffix.toLower());
}

// A name without an extension opens only when its bytes are plainly a PDF or a picture.
bool documentContent(const QByteArray& bytes) {
    static const QStringList types = {QStringLiteral("application/pdf"), QStringLiteral("image/png"),
                                      QStringLiteral("image/jpeg"),      QStringLiteral("image/gif"),
                                      QStringLiteral("image/webp"),      QStringLiteral("image/bmp")};
    return types.contains(QMimeDatabase().mimeTypeForData(bytes).name());
}

QWidget* documentRow(const Json& document, ClassRulesPage* page) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(14);
    const ToneColors teal = toneColors(Tone::teal);
    layout->addWidget(new IconBox(Icon::fileText, 40, 10, teal.background, teal.foreground, 20), 0,
                      Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(new TextBlock(plainText(member(document, "title")),
                                  {TLV::text(15, QFont::Bold), colors::ink}, {2, Qt::AlignLeft, true}));
    auto* detail = new TextBlock(withoutBidiControls(plainText(member(document, "file_name"))) +
                                     QStringLiteral(" · ") + office::_day(member(document, "uploaded_at")),
                                 {TLV::text(13), colors::muted}, {1, Qt::AlignLeft, true});
    detail->setObjectName(QStringLiteral("documentDetail"));
    text->addWidget(detail);
    layout->addLayout(text, 1);

    QPushButton* open = makeButton(QStringLiteral("Open"), ButtonKind::outlined);
    open->setIcon(iconImage(Icon::externalLink, 16, colors::teal));
    open->setObjectName(QStringLiteral("openDocument"));
    const Json kept = document;
    QObject::connect(open, &QPushButton::clicked, page, [page, kept] { page->open(kept); });
    layout->addWidget(open, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

ClassRulesPage::ClassRulesPage(Session& session, const QString& folder, QWidget* parent)
    : QWidget(parent), _session(session), _folder(folder.isEmpty() ? QDir::tempPath() : folder) {
    auto* view = new ApiView(
        session, QStringLiteral("/api/office/class-rules/"),
        [this](const ApiResult& result, const std::function<void()>&) { return build(result.body()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(
        QStringLiteral("Class rules"),
        QStringLiteral("The academy's rules and protocols for classes. Read them before you teach."), {},
        {view}));
}

QString ClassRulesPage::savedName(const Json& document) {
    QString name = withoutBidiControls(textField(document, "file_name").value_or(QString()));
    name = name.mid(
        qsizetype(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')))) + 1);
    // Characters no file name may hold on Windows (a drive colon, say) become "_", on every system,
    // so a document gets the same name everywhere.
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"|?*\\x00-\\x1F]"));
    name.replace(unsafe, QStringLiteral("_"));
    // Windows drops the dots and spaces a name ends in: "rules.exe." would be written, marked and
    // opened as "rules.exe", so the name is chosen without them ("." and ".." end up empty).
    name = withoutTrailingDotsAndSpaces(name);
    if (name.isEmpty() || isWindowsDeviceName(name))
        return QStringLiteral("class-rules-") + plainText(member(document, "id"));
    return name;
}

QWidget* ClassRulesPage::build(const Json& answer) {
    const QList<const Json*> documents = objectsOf(answer);
    if (documents.isEmpty())
        return new Panel(
            new EmptyState(QStringLiteral("No documents yet"),
                           QStringLiteral("The office hasn't shared any class rules yet."), Icon::scrollText),
            20);
    QList<QWidget*> rows;
    for (const Json* document : documents) rows << documentRow(*document, this);
    return new Panel(dividedList(rows), 20);
}

void ClassRulesPage::open(const Json& document) {
    Api* api = _session.api();
    const std::optional<QString> url = textField(document, "url");
    if (!api || !url || url->isEmpty()) {
        // Nothing to download from: the same as a download that fails.
        showSnackBar(this, kNotOpenedText);
        return;
    }
    const QString name = savedName(document);
    const QString target = QDir(_folder).filePath(name);
    auto save = [this, name, target](const std::optional<QByteArray>& bytes) {
        if (!bytes) {
            showSnackBar(this, kNotOpenedText);
            return;
        }
        // The name has no folder parts, but check where it really lands before writing.
        if (QFileInfo(target).absoluteDir() != QDir(_folder)) {
            qCWarning(lcClassRules) << "refused a document name outside the folder";
            return;
        }
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
            qCWarning(lcClassRules) << "could not save a document:" << file.errorString();
            return;
        }
        const QString savedIn = QStringLiteral(" It's saved in ") + QDir::toNativeSeparators(_folder) + u'.';
        // Without its mark the system would not warn about what the file runs, so it stays closed.
        if (DownloadMarker* marker = platformServices().downloadMarker;
            marker && !marker->markDownloaded(target)) {
            qCWarning(lcClassRules) << "could not mark a saved document as downloaded";
            showSnackBar(this,
                         QStringLiteral("\u201C") + name +
                             QStringLiteral("\u201D couldn't be marked as downloaded, so it wasn't opened.") +
                             savedIn,
                         kSavedNoticeFor);
            return;
        }
        if (!opensAsDocument(name, *bytes)) {
            // Anything else could run the academy's (or an intruder's) code with one click.
            showSnackBar(this,
                         QStringLiteral("\u201C") + name +
                             QStringLiteral("\u201D isn't a document, so it wasn't opened.") + savedIn,
                         kSavedNoticeFor);
            return;
        }
        if (UrlLauncher* urls = platformServices().urls) urls->open(QUrl::fromLocalFile(target));
    };
    api->download(*url, this, std::move(save), kMaxDocumentBytes);
}

bool ClassRulesPage::opensAsDocument(const QString& savedName, const QByteArray& bytes) {
    // Only a name with no dot at all is judged by its bytes: one ending in a dot has an empty
    // extension, which is no document's.
    if (!savedName.contains(u'.')) return documentContent(bytes);
    return documentExtension(QFileInfo(savedName).suffix());
}

}  // namespace tlv::tutor
