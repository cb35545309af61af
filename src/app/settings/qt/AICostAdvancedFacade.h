// The QML face of what the AI & cost tab holds below the AI chooser: the chooser's header and
// footer, the notes writer's and the comparison model's advanced sections, and the two
// subscription tools' paths with their captions. Everything but the chooser edits the Settings
// window's draft, which the window's save stores.
// Main thread; the draft must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"

namespace nolt {

class AdvancedModelFacade;
class SettingsDraft;

class AICostAdvancedFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.aiAdvanced.")
    Q_MOC_INCLUDE("AdvancedModelFacade.h")
    Q_PROPERTY(QString chooserHeader READ chooserHeader CONSTANT)
    Q_PROPERTY(QString chooserFooter READ chooserFooter CONSTANT)
    Q_PROPERTY(QString providerLabel READ providerLabel CONSTANT)
    Q_PROPERTY(QString modelLabel READ modelLabel CONSTANT)
    Q_PROPERTY(QString inputLabel READ inputLabel CONSTANT)
    Q_PROPERTY(QString outputLabel READ outputLabel CONSTANT)
    Q_PROPERTY(nolt::AdvancedModelFacade* writer READ writer CONSTANT)
    Q_PROPERTY(nolt::AdvancedModelFacade* comparison READ comparison CONSTANT)
    Q_PROPERTY(QString pathsTitle READ pathsTitle CONSTANT)
    Q_PROPERTY(QString claudePathLabel READ claudePathLabel CONSTANT)
    Q_PROPERTY(QString codexPathLabel READ codexPathLabel CONSTANT)
    Q_PROPERTY(QString claudePath READ claudePath WRITE setClaudePath NOTIFY changed)
    Q_PROPERTY(QString codexPath READ codexPath WRITE setCodexPath NOTIFY changed)
    Q_PROPERTY(QString pathsCaption READ pathsCaption CONSTANT)
    Q_PROPERTY(QString codexWarning READ codexWarning CONSTANT)

public:
    explicit AICostAdvancedFacade(SettingsDraft& draft, QObject* parent = nullptr);

    QString chooserHeader() const { return QStringLiteral("Choose how Nolt's AI works"); }
    QString chooserFooter() const;
    QString providerLabel() const { return QStringLiteral("Provider"); }
    QString modelLabel() const { return QStringLiteral("Model ID"); }
    QString inputLabel() const { return QStringLiteral("Input $ / 1M tokens"); }
    QString outputLabel() const { return QStringLiteral("Output $ / 1M tokens"); }
    AdvancedModelFacade* writer() const { return writer_; }
    AdvancedModelFacade* comparison() const { return comparison_; }
    QString pathsTitle() const { return QStringLiteral("Subscription CLI paths (advanced)"); }
    QString claudePathLabel() const { return QStringLiteral("Claude CLI path (optional)"); }
    QString codexPathLabel() const { return QStringLiteral("Codex CLI path (optional)"); }
    QString claudePath() const;
    // Kept as typed: the window's save trims both paths.
    void setClaudePath(const QString& path);
    QString codexPath() const;
    void setCodexPath(const QString& path);
    QString pathsCaption() const;
    QString codexWarning() const;

signals:
    void changed();

private:
    SettingsDraft& draft_;
    AdvancedModelFacade* writer_;
    AdvancedModelFacade* comparison_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
