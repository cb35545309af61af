# The calendar steps of the end-to-end scripts, sourced after window-tools.sh:
#   midday_zone               sets TZ to a zone in which it is now between 11:00 and 13:00, so a
#                             meeting an hour or two ahead is still today
#   khal_calendars NAME...    writes khal's configuration for calendar folders of these names
#                             under $XDG_DATA_HOME/calendars, in TZ ($calendars is their parent)
#   connect_khal_calendars    on Settings' "Calendar" tab: "Use this computer's calendars", khal's
#                             folder chosen in the folder panel as a person picks it
#   tray_registered           true once the tray item registered with dbusmock's
#                             StatusNotifierWatcher; sets $tray_item to its bus name
#   tray_lists_meeting TITLE  true once the tray menu lists TITLE (isolated, which gdbus prints
#                             escaped), enabled, under "Start notes for"; sets $tray_row to its
#                             DBusMenu entry
#   click_tray_row            clicks $tray_row over DBusMenu, as the tray host does

midday_zone() {
  local offset=$((12 - 10#$(date -u +%H)))
  if [ "$offset" -gt 0 ]; then export TZ="Etc/GMT-$offset"; elif [ "$offset" -lt 0 ]; then export TZ="Etc/GMT+$((-offset))"; else export TZ="Etc/UTC"; fi
}

calendars="$XDG_DATA_HOME/calendars"
khal_calendars() {
  mkdir -p "$XDG_CONFIG_HOME/khal"
  {
    echo "[calendars]"
    for name in "$@"; do
      mkdir -p "$calendars/$name"
      printf '[[%s]]\npath = %s\ntype = calendar\n' "$name" "$calendars/$name"
    done
    cat <<KHAL
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = $TZ
default_timezone = $TZ
KHAL
  } >"$XDG_CONFIG_HOME/khal/config"
}

connect_khal_calendars() {
  press "Use this computer's calendars"
  a11y wait "Use Folder" "Cancel" --within "Settings"
  choose_folder_in_settings "$calendars" "Use Folder"
  a11y wait "Calendars on this computer" --within "Settings"
}

tray_item=""
tray_registered() {
  tray_item="$(gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Mock.GetMethodCalls RegisterStatusNotifierItem | grep -o "':[0-9.]*'" | sed -n 1p | tr -d "'")"
  [ -n "$tray_item" ]
}

tray_row=""
tray_lists_meeting() {
  local layout
  layout="$(LC_ALL=C.UTF-8 gdbus call --session --dest "$tray_item" --object-path /MenuBar \
    --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]')"
  grep -q "'label': <'Start notes for'>" <<<"$layout" || return 1
  tray_row="$(/usr/bin/python3 - "$layout" "$1" <<'PY'
import re, sys
for entry, properties in re.findall(r"\((\d+), (\{[^}]*\})", sys.argv[1]):
    label = r"'label': <'[^']*  \\u2068" + re.escape(sys.argv[2]) + r"\\u2069'>"
    if re.search(label, properties) and "'enabled': <false>" not in properties:
        print(entry)
PY
)"
  [ -n "$tray_row" ]
}

click_tray_row() {
  gdbus call --session --dest "$tray_item" --object-path /MenuBar --method com.canonical.dbusmenu.Event -- \
    "$tray_row" clicked '<0>' 0 >/dev/null
}
