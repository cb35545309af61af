#include "platform/defaults/qt/SettingsDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <QSettings>
#include <QString>
#include <QVariant>

#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileModes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nolt {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The key named in the log: one of the app's own setting names, never a value. The log asks for
// the text of the one being logged (main thread only), which is kept to the characters of a
// setting name.
enum class LoggedKey { current };
std::string loggedKeyText;
std::string_view storedText(LoggedKey) { return loggedKeyText; }

DiagnosticValue keyValue(std::string_view key) {
    const bool plain = !key.empty() && key.size() <= 64 && std::ranges::all_of(key, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '/';
    });
    loggedKeyText = plain ? std::string(key) : std::string("other");
    return DiagnosticValue::name(LoggedKey::current);
}

QVariant toVariant(Defaults::Value value) {
    return std::visit(
        [](auto&& alternative) -> QVariant {
            using T = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<T, std::string>)
                return toQString(alternative);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return QVariant::fromValue(static_cast<qint64>(alternative));
            else
                return QVariant::fromValue(alternative);
        },
        std::move(value));
}

// Makes `file`, in its folder, the owner's alone before QSettings first writes it: Qt makes a
// missing folder and file as the umask says (0755 and 0644), and each save keeps the mode of the
// file it replaces. A missing folder is made 0700, a missing file 0600, and an existing regular
// file (an older version's 0644) is narrowed to 0600; a link at the name is left as it is. A
// failure leaves it to Qt, which reports its own.
std::filesystem::path ownersAlone(std::filesystem::path file) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    (void)::mkdir(folder.c_str(), FileModes::privateFolder);
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, FileModes::privateFile);
    if (descriptor < 0) return file;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_mode & 07777) != FileModes::privateFile) {
        (void)::fchmod(descriptor, FileModes::privateFile);
    }
    ::close(descriptor);
    return file;
}

}  // namespace

SettingsDefaults::SettingsDefaults(const std::filesystem::path& folder)
    : file_(ownersAlone(folder / "Nolt.conf")),
      settings_(std::make_unique<QSettings>(QString::fromStdString(file_.string()), QSettings::IniFormat)) {}

SettingsDefaults::~SettingsDefaults() = default;

std::filesystem::path SettingsDefaults::defaultFolder() {
    // Relative values are to be ignored, as the base-directory rules say.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return std::filesystem::path(config) / "Nolt";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && *home != '\0' ? home : "/") / ".config" / "Nolt";
}

void SettingsDefaults::set(std::string_view key, Value value) {
    settings_->setValue(toQString(key), toVariant(std::move(value)));
    settings_->sync();
}

void SettingsDefaults::remove(std::string_view key) {
    const QString name = toQString(key);
    if (!settings_->contains(name)) return;
    settings_->remove(name);
    settings_->sync();
}

std::optional<Defaults::Value> SettingsDefaults::read(std::string_view key, std::size_t kind) const {
    const QString name = toQString(key);
    const QVariant stored = settings_->value(name);
    // A stored value Qt cannot decode (an unknown @Variant, a type no text comes from) reads as
    // none, so its default holds; said once a run, by the key alone.
    if ((!stored.isValid() && settings_->contains(name)) || (stored.isValid() && !stored.canConvert<QString>())) {
        if (unreadableKeys_.insert(std::string(key)).second) {
            DiagnosticLog::event(DiagnosticCategory::app, "defaults.unreadable", DiagnosticLevel::warning,
                                 {{DiagnosticField::kind, keyValue(key)}});
        }
        return std::nullopt;
    }
    if (!stored.isValid()) return std::nullopt;
    // Read back from the file, every value is text; one set in this run keeps its own type.
    const QString text = stored.toString();
    bool ok = false;
    switch (kind) {
        case 0:
            if (text == QLatin1String("true")) return Value(true);
            if (text == QLatin1String("false")) return Value(false);
            return std::nullopt;
        case 1: {
            const qint64 number = text.toLongLong(&ok);
            if (ok) return Value(std::int64_t{number});
            return std::nullopt;
        }
        case 2: {
            const double number = text.toDouble(&ok);
            if (ok) return Value(number);
            return std::nullopt;
        }
        default: return Value(text.toStdString());
    }
}

}  // namespace nolt
