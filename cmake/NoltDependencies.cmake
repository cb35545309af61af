# Third-party libraries from Debian's archive. scripts/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(simdjson 3 REQUIRED)
find_package(fmt 9 REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(SQLite3 3.40 REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(pugixml REQUIRED)

# The desktop app and the Linux services its platform layers speak to.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2 DBus Multimedia Network)
find_package(CURL REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(AVAHI_CLIENT REQUIRED IMPORTED_TARGET avahi-client)
pkg_check_modules(LIBPULSE REQUIRED IMPORTED_TARGET libpulse)
# The recording pill asks an X11 window manager to keep it above and on every workspace.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
# Meeting materials: PDF text and page rendering, and optical recognition of pages and images.
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
# Calendar events and follow-up tasks in the person's vdir folders.
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
# The pairing link of a recorder drawn as a QR code.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
# Codex CLI's configuration file, read and checked as TOML before Nolt adds its entry.
pkg_check_modules(TOMLPLUSPLUS REQUIRED IMPORTED_TARGET tomlplusplus)
# The crash handler's stack walk from a signal frame.
pkg_check_modules(LIBUNWIND REQUIRED IMPORTED_TARGET libunwind)
# Debian's pocketsphinx.pc names include folders that its packages do not ship; only the
# existing ones are kept. The en-us model lies below its "modeldir".
pkg_check_modules(POCKETSPHINX REQUIRED pocketsphinx)
pkg_get_variable(POCKETSPHINX_MODEL_DIR pocketsphinx modeldir)
add_library(nolt_pocketsphinx INTERFACE IMPORTED)
foreach(dir IN LISTS POCKETSPHINX_INCLUDE_DIRS)
  if(EXISTS ${dir})
    target_include_directories(nolt_pocketsphinx SYSTEM INTERFACE ${dir})
  endif()
endforeach()
target_link_libraries(nolt_pocketsphinx INTERFACE ${POCKETSPHINX_LINK_LIBRARIES})

if(NOLT_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test QuickTest)
  include(GoogleTest)
endif()
if(NOLT_BUILD_BENCH OR NOLT_CHECK_BENCH)
  find_package(benchmark REQUIRED)
endif()
