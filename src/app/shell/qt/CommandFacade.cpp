/*
 * Holds one command's state for QML: the constructor settles the keys for good, while update()
 * changes title and enabling.
 */
#include "app/shell/qt/CommandFacade.h"

namespace nolt {

CommandFacade::CommandFacade(QString name, QKeySequence::StandardKey standardKey, QString shortcut,
                             std::function<void()> action, QObject* parent)
    : QObject(parent), name_(std::move(name)), shortcut_(std::move(shortcut)), action_(std::move(action)) {
    const QList<QKeySequence> bound = QKeySequence::keyBindings(standardKey);
    // Returning here keeps the command's own shortcut, with `standardKey_` still UnknownKey.
    if (standardKey == QKeySequence::UnknownKey || bound.isEmpty()) return;
    standardKey_ = standardKey;
    shortcut_ = bound.front().toString(QKeySequence::PortableText);
}

QString CommandFacade::shortcutText() const {
    return QKeySequence(shortcut_, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

void CommandFacade::trigger() {
    // enabled() includes available(), so an empty `action_` is never called.
    if (enabled()) action_();
}

void CommandFacade::update(QString title, bool enabled) {
    // Unchanged values emit nothing, sparing QML bindings needless work.
    if (title == title_ && enabled == enabled_) return;
    title_ = std::move(title);
    enabled_ = enabled;
    emit changed();
}

}  // namespace nolt
