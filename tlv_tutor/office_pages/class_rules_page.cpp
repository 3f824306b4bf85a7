#include "office_pages/class_rules_page.h"

#include "api.h"
#include "office_pages/office_rules.h"
#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "session.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/clamped_text.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/icon_box.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

Q_LOGGING_CATEGORY(lcClassRules, "tlv.classrules")

// Names Windows keeps for devices: a file called "NUL.pdf" would not be a file in the folder at all.
bool isDeviceName(const QString& name) {
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name.trimmed()).hasMatch();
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
    text->addWidget(
        new ClampedText(plainText(member(document, "title")), {TLV::text(15, QFont::Bold), colors::ink}, 2));
    auto* detail = new ClampedText(plainText(member(document, "file_name")) + QStringLiteral(" · ") +
                                       office::_day(member(document, "uploaded_at")),
                                   {TLV::text(13), colors::muted}, 1);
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
    QString name = textField(document, "file_name").value_or(QString());
    name = name.mid(
        qsizetype(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')))) + 1);
    // Characters no file name may hold on Windows (a drive colon, say) become "_", on every system,
    // so a document gets the same name everywhere.
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"|?*\\x00-\\x1F]"));
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || isDeviceName(name))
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
        showSnackBar(this, QStringLiteral("The document couldn't be opened."));
        return;
    }
    const QString target = QDir(_folder).filePath(savedName(document));
    api->download(*url, this, [this, target](const std::optional<QByteArray>& bytes) {
        if (!bytes) {
            showSnackBar(this, QStringLiteral("The document couldn't be opened."));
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
        if (UrlLauncher* urls = platformServices().urls) urls->open(QUrl::fromLocalFile(target));
    });
}

}  // namespace tlv::tutor
