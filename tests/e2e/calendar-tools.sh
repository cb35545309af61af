# The person's khal calendars and their folder chosen in Nolt, for the calendar tests. Sourced
# after window-tools.sh; $calendars names the folder that holds khal's calendars.

# A zone in which it is now between 11:00 and 13:00, so that a meeting soon is today.
use_midday_zone() {
  local offset=$((12 - 10#$(date -u +%H)))
  if [ "$offset" -gt 0 ]; then export TZ="Etc/GMT-$offset"; elif [ "$offset" -lt 0 ]; then export TZ="Etc/GMT+$((-offset))"; else export TZ="Etc/UTC"; fi
}

# khal's configuration for the calendars named, each a folder under $calendars, in $TZ.
write_khal_config() {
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

# In Settings → "Calendar": "Use this computer's calendars", then the folder holding khal's
# calendars chosen in the folder panel as a person picks a folder ("Use Folder" takes it).
connect_khal_folder() {
  press "Use this computer's calendars"
  a11y wait "Use Folder" "Cancel" --within "Settings"
  a11y activate "Settings"
  keys ctrl+l
  a11y write "$(dirname "$calendars")"
  keys Return
  a11y click "$(basename "$calendars")" --within "Settings"
  press "Use Folder" --within "Settings"
}
