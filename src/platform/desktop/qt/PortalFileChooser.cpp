#include "platform/desktop/qt/PortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <stop_token>

#include "core/async/Awaitables.h"
#include "core/async/Completion.h"
#include "platform/desktop/NameFilter.h"
#include "platform/desktop/qt/DesktopPortal.h"
#include "platform/desktop/qt/DBusReply.h"

namespace nolt {

// A name filter as the portal takes it: a name and its glob patterns (kind 0).
struct PortalFilter {
    QString name;
    QList<std::pair<uint, QString>> patterns;
};

static QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter) {
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}

static const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter) {
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

}  // namespace nolt

Q_DECLARE_METATYPE(nolt::PortalFilter)

namespace nolt {

namespace {

using desktopPortal::path;
using desktopPortal::service;
const QString chooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// Long enough for the portal to be started on the bus's demand.
constexpr int availabilityTimeoutMs = 10'000;

QString toQString(const std::string& text) { return QString::fromStdString(text); }

PortalFilter portalFilter(const std::string& text) {
    const NameFilter filter = NameFilter::parse(text);
    PortalFilter result{toQString(filter.name), {}};
    for (const std::string& pattern : filter.patterns) result.patterns.push_back({0u, toQString(pattern)});
    return result;
}

// The filter the person left chosen in the portal's save chooser: the one its answer names,
// else the first, which the chooser shows first.
NameFilter chosenFilter(const FileChooserRequest& request, const QVariantMap& results) {
    const QVariant current = results.value(QStringLiteral("current_filter"));
    if (current.canConvert<QDBusArgument>()) {
        PortalFilter named;
        current.value<QDBusArgument>() >> named;
        NameFilter filter{named.name.toStdString(), {}};
        for (const auto& [kind, pattern] : named.patterns) {
            if (kind == 0) filter.patterns.push_back(pattern.toStdString());
        }
        return filter;
    }
    return request.nameFilters.empty() ? NameFilter{} : NameFilter::parse(request.nameFilters.front());
}

// The portal takes folders as NUL-terminated bytes.
QByteArray folderBytes(const std::filesystem::path& folder) {
    const std::string& text = folder.native();
    return QByteArray(text.c_str(), static_cast<qsizetype>(text.size() + 1));
}

// The window the person asked from, named as the portal takes an X11 window, so that its chooser
// opens over that window and modal to it, as the app's own panel does: without it a chooser may
// open behind the window, and the window still takes clicks that ask again. None where the
// app does not draw through X11 (a Wayland window would have to be exported first).
QString parentWindow() {
    // Not qGuiApp, which takes any application for a GUI one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    const QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr) {
        for (const QWindow* shown : QGuiApplication::topLevelWindows()) {
            if (shown->isVisible() && shown->transientParent() == nullptr) {
                window = shown;
                break;
            }
        }
    }
    while (window != nullptr && window->transientParent() != nullptr) window = window->transientParent();
    return window ? QStringLiteral("x11:%1").arg(window->winId(), 0, 16) : QString();
}

QDBusMessage requestCall(const FileChooserRequest& request, const QString& token) {
    const bool saving = request.kind == FileChooserRequest::Kind::saveFile;
    QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}};
    if (saving) {
        if (!request.suggestedName.empty())
            options.insert(QStringLiteral("current_name"), toQString(request.suggestedName));
    } else {
        options.insert(QStringLiteral("multiple"), request.kind == FileChooserRequest::Kind::openFiles);
        options.insert(QStringLiteral("directory"), request.kind == FileChooserRequest::Kind::chooseFolder);
    }
    if (!request.acceptLabel.empty()) options.insert(QStringLiteral("accept_label"), toQString(request.acceptLabel));
    if (!request.directory.empty()) options.insert(QStringLiteral("current_folder"), folderBytes(request.directory));
    if (!request.nameFilters.empty() && request.kind != FileChooserRequest::Kind::chooseFolder) {
        QList<PortalFilter> filters;
        for (const std::string& filter : request.nameFilters) filters.push_back(portalFilter(filter));
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, chooserInterface, saving ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    // The portal's chooser shows a title and no message: one without a title says what it is for.
    message << parentWindow() << toQString(request.title.empty() ? request.message : request.title) << options;
    return message;
}

// Where the portal puts the request of `token`: the caller's unique name without its colon,
// dots as underscores.
QString requestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    return path + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

FileChooserError failed(QString detail) {
    return FileChooserError{FileChooserError::Kind::failed, detail.toStdString()};
}

}  // namespace

// How one portal request ended: its Response, the portal leaving the bus, or a stop of the task.
struct PortalOutcome {
    enum class Kind { answered, portalLeft, stopped };
    Kind kind = Kind::answered;
    uint response = 2;
    QVariantMap results;
};

// Listens for one request's Response at the path it is told, and for the portal leaving.
class PortalResponse : public QObject {
    Q_OBJECT

public:
    PortalResponse(QDBusConnection bus, Completion<PortalOutcome> done)
        : bus_(std::move(bus)), done_(std::move(done)),
          portal_(service, bus_, QDBusServiceWatcher::WatchForUnregistration) {
        connect(&portal_, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { done_.complete(PortalOutcome{.kind = PortalOutcome::Kind::portalLeft}); });
    }
    ~PortalResponse() override { unwatch(); }

    void watch(const QString& request) {
        unwatch();
        request_ = request;
        bus_.connect(service, request_, requestInterface, QStringLiteral("Response"), this,
                     SLOT(take(uint, QVariantMap)));
    }

public slots:
    void take(uint response, const QVariantMap& results) {
        done_.complete(PortalOutcome{.kind = PortalOutcome::Kind::answered, .response = response, .results = results});
    }

private:
    void unwatch() {
        if (request_.isEmpty()) return;
        bus_.disconnect(service, request_, requestInterface, QStringLiteral("Response"), this,
                        SLOT(take(uint, QVariantMap)));
    }

    QDBusConnection bus_;
    Completion<PortalOutcome> done_;
    QDBusServiceWatcher portal_;
    QString request_;
};

PortalFileChooser::PortalFileChooser(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    qDBusRegisterMetaType<std::pair<uint, QString>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
}

Task<std::expected<void, FileChooserError>> PortalFileChooser::checkAvailable() {
    if (!bus_.isConnected())
        co_return std::unexpected(FileChooserError{FileChooserError::Kind::unavailable, "no session bus"});
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << chooserInterface << QStringLiteral("version");
    const QDBusMessage reply = co_await replyTo(bus_, get, this, availabilityTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        co_return std::unexpected(
            FileChooserError{FileChooserError::Kind::unavailable, reply.errorName().toStdString()});
    }
    co_return std::expected<void, FileChooserError>();
}

Task<std::expected<std::vector<std::filesystem::path>, FileChooserError>> PortalFileChooser::choose(
    FileChooserRequest request) {
    // The portal's chooser opens files or chooses a folder, never both in one panel.
    if (request.kind == FileChooserRequest::Kind::openItems) {
        co_return std::unexpected(
            FileChooserError{FileChooserError::Kind::unavailable, "files and folders in one panel"});
    }
    const std::expected<void, FileChooserError> available = co_await checkAvailable();
    if (!available) co_return std::unexpected(available.error());

    // Unique in this process, whichever chooser asks: a request path is the bus name's and the token's.
    static unsigned requests = 0;
    const QString token = QStringLiteral("nolt%1").arg(++requests);
    const QString predicted = requestPath(bus_, token);
    Completion<PortalOutcome> done;
    PortalResponse response(bus_, done);
    response.watch(predicted);
    const QDBusMessage reply = co_await replyTo(bus_, requestCall(request, token), this);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        co_return std::unexpected(failed(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()));
    }
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != predicted) response.watch(handle);

    const std::stop_token stop = co_await stopToken();
    std::stop_callback onStop(stop, [done] { done.complete(PortalOutcome{.kind = PortalOutcome::Kind::stopped}); });
    const PortalOutcome outcome = co_await done;
    switch (outcome.kind) {
        case PortalOutcome::Kind::stopped:
            bus_.asyncCall(QDBusMessage::createMethodCall(service, handle.isEmpty() ? predicted : handle,
                                                          requestInterface, QStringLiteral("Close")));
            co_return std::vector<std::filesystem::path>{};
        case PortalOutcome::Kind::portalLeft: co_return std::unexpected(failed(QStringLiteral("the portal quit")));
        case PortalOutcome::Kind::answered: break;
    }
    if (outcome.response == 1) co_return std::vector<std::filesystem::path>{};
    if (outcome.response != 0) co_return std::unexpected(failed(QStringLiteral("response %1").arg(outcome.response)));
    std::vector<std::filesystem::path> chosen;
    for (const QString& uri : outcome.results.value(QStringLiteral("uris")).toStringList()) {
        const QUrl url(uri);
        if (url.isLocalFile()) chosen.emplace_back(url.toLocalFile().toStdString());
    }
    if (chosen.empty()) co_return std::unexpected(failed(QStringLiteral("no local file was chosen")));
    if (request.kind == FileChooserRequest::Kind::saveFile) {
        chosen.front() = chosenFilter(request, outcome.results).savedPath(chosen.front());
    }
    co_return chosen;
}

}  // namespace nolt

#include "PortalFileChooser.moc"
