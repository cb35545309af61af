// The conversions the detail pane's facades and list models make from plain values to what QML
// reads: texts, optional texts (empty for none), identifiers and symbol characters. Main thread.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "ActionEntry.h"
#include "app/detail/ActionItem.h"
#include "app/detail/SymbolGlyph.h"
#include "core/base/UUID.h"

namespace nolt::DetailValues {

inline QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}
inline QString text(const std::string& value) { return text(std::string_view(value)); }
inline QString text(const char* value) { return text(std::string_view(value)); }
inline QString text(const std::optional<std::string>& value) { return value ? text(*value) : QString(); }
inline QString id(const UUID& value) { return QString::fromStdString(value.text()); }
inline QString id(const std::optional<UUID>& value) { return value ? id(*value) : QString(); }
// No name, no symbol (a section head or a plain entry); an unknown name draws a dot.
inline QString symbol(std::string_view name) { return name.empty() ? QString() : text(SymbolGlyph::of(name)); }
inline std::optional<UUID> uuid(const QString& value) { return UUID::parse(value.toStdString()); }

// An action or menu entry as the views read it.
inline ActionEntry action(const ActionItem& item) {
    ActionEntry entry;
    entry.key = text(item.id);
    entry.title = text(item.title);
    entry.symbol = symbol(item.systemImage);
    entry.help = text(item.help);
    entry.enabled = item.enabled;
    entry.destructive = item.destructive;
    entry.separatorBefore = item.separatorBefore;
    entry.compact = item.compact;
    entry.checkable = item.checked.has_value();
    entry.checked = item.checked.value_or(false);
    return entry;
}

}  // namespace nolt::DetailValues
