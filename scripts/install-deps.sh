#!/usr/bin/env bash
# Installs what Nolt needs to build and test on Debian 12, and nothing that is already there.
# Debian packages come from the archive (apt-get as root, or through sudo); pinned third-party
# code from the npm registry is verified and built once into $NOLT_CACHE (default /var/cache/nolt).
# Safe to run again: a second run installs and builds nothing.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
export NOLT_CACHE="${NOLT_CACHE:-/var/cache/nolt}"

# One list: the build tools, the libraries that ARCHITECTURE.md's programs and libraries link
# (its first section), and the programs the tests drive as real peers.
packages=(
  g++ make cmake ninja-build pkg-config git ca-certificates xz-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev libfmt-dev libsqlite3-dev sqlite3 libssl-dev libicu-dev
  libzip-dev zlib1g-dev zip unzip libpugixml-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev ffmpeg
  espeak-ng sox pandoc
  python3 ccache mold
  # The desktop app: Qt 6.4 Quick with Controls, Multimedia and D-Bus, and the Linux services
  # its platform layers speak to.
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtqml-workerscript qml6-module-qtquick-dialogs
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qttest libqt6quicktest6 qt6-qpa-plugins qt6-multimedia-dev qml6-module-qtmultimedia
  # Qt's own file and folder panels, shown where no desktop portal offers its file chooser.
  qml6-module-qt-labs-folderlistmodel
  # The SVG image-format plugin, through which Qt Quick draws the app's icons.
  libqt6svg6
  # The recording pill's requests to an X11 window manager.
  libxcb1-dev
  # The pairing link drawn as a QR code, and the tests that read it back off the screen.
  libqrencode-dev zbar-tools
  libpulse-dev libpipewire-0.3-dev libsecret-1-dev libcurl4-openssl-dev libavahi-client-dev
  libpoppler-cpp-dev libtesseract-dev tesseract-ocr-eng libpocketsphinx-dev pocketsphinx-en-us
  # Material tests draw their PDFs and scans with Ghostscript; the extraction benchmark measures
  # against pdftotext and the tesseract command.
  ghostscript poppler-utils tesseract-ocr
  # Real services the tests start for themselves, and the fuzz preset's compiler.
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber pipewire-bin
  dbus dbus-x11 libglib2.0-bin gnome-keyring libsecret-tools python3-dbusmock
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
  # The accessibility bus, through which the end-to-end tests read and work the window.
  at-spi2-core
  # The end-to-end driver types into fields with key events through the X server.
  xdotool
  # The recording pill's tests: a window manager under Xvfb whose window states xprop reads,
  # and a headless Wayland compositor where the tray is the indicator; xclip reads what a
  # "Copy" put on the clipboard.
  openbox x11-utils weston qt6-wayland xclip
  # The backup tests make the ext4 volume they mount.
  e2fsprogs
  # The story chapter tests read what metadata a shared photo still carries.
  libimage-exiftool-perl
  # Calendars and task lists kept as vdir folders, read and written with libical; khal and
  # todoman read them back in the tests, python3-icalendar reads single properties.
  libical-dev khal todoman python3-icalendar
  # Codex CLI's configuration is edited as TOML.
  libtomlplusplus-dev
  # Crash reports walk the crashed thread's stack from the signal frame.
  libunwind-dev
  # Local handoff: its crypto is checked against python3-cryptography, its TLS channel against
  # openssl's and GnuTLS's own clients and servers, its service discovery through avahi-daemon
  # and python3-zeroconf, and two ends talk across network namespaces made with iproute2.
  avahi-daemon avahi-utils python3-zeroconf gnutls-bin openssl python3-cryptography iproute2
  # The calendar sign-in tests drive curl as the browser that follows the sign-in page's redirect.
  curl
  # Cloud handoff: two folders kept in step by rclone and by two Syncthing instances on loopback.
  rclone syncthing
  clang-16 libclang-rt-16-dev libomp-16-dev
  # The format check of every C++ file: clang-format 14.
  clang-format-14
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "install-deps: need root or sudo to run: $*" >&2; exit 1
  fi
}

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
# Node.js and npm fetch pinned registry packages; any existing installation serves.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  log="$(mktemp -t nolt-apt.XXXXXX)"
  if ! { as_root apt-get -o DPkg::Lock::Timeout=600 update -q &&
         as_root apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "install-deps: apt-get failed (full log: $log)" >&2
    exit 1
  fi
  rm -f "$log"
fi

# The cache must be writable by whoever builds; create it once, owned by the current user.
if [ ! -d "$NOLT_CACHE" ] || [ ! -w "$NOLT_CACHE" ]; then
  as_root mkdir -p "$NOLT_CACHE"
  as_root chown "$(id -u):$(id -g)" "$NOLT_CACHE"
fi

# Pinned third-party builds, each a script that returns at once when its build is cached. They
# build what the programs link; llama-server, which only a test runs, is built by that test's
# build, and llama-bench by make bench.
for build in "$here"/third-party/*.sh; do
  [ -e "$build" ] || continue
  bash "$build"
done
