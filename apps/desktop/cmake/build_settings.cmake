# Every build setting of the native program, declared once. The values reach
# the code through one generated header, generated/build_settings.h
# (target morvanith_build_settings). Each source's scheme is fixed by the
# code; only hosts and names are set here.
include_guard(GLOBAL)

# The program's version is the repository's VERSION file, which the web
# build reads too; it is not a setting of its own.
set(MORVANITH_VERSION_FILE "${CMAKE_CURRENT_LIST_DIR}/../../../VERSION")
file(STRINGS "${MORVANITH_VERSION_FILE}" MORVANITH_VERSION LIMIT_COUNT 1)
if(NOT MORVANITH_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "VERSION must hold major.minor.patch, not \"${MORVANITH_VERSION}\"")
endif()
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MORVANITH_VERSION_FILE}")

set(MORVANITH_PRODUCT_NAME "morvanith" CACHE STRING "Product name (window title)")
set(MORVANITH_IDENTIFIER "com.hestrovale.morvanith" CACHE STRING "Bundle identifier; names the application-data folder")
set(MORVANITH_WEB_HOST "app.morvanith.app" CACHE STRING "Hosted web build (frame-src: the captcha page)")
set(MORVANITH_FONT_CSS_HOST "fonts.googleapis.com" CACHE STRING "Web-font stylesheet service (style-src)")
set(MORVANITH_FONT_FILE_HOST "fonts.gstatic.com" CACHE STRING "Web-font file service (font-src)")
set(MORVANITH_IPC_HOST "ipc.localhost" CACHE STRING "IPC origin host (connect-src, http)")
set(MORVANITH_BACKEND_HOST "morvanith.supabase.co" CACHE STRING "Backend project host (connect-src, https and wss)")
# The model gateway's and Google's origins are shared with the web build;
# they also give MORVANITH_LLM_HOST, whose key page the opener may open.
include("${CMAKE_CURRENT_LIST_DIR}/gateway_origin.cmake")
set(MORVANITH_DOH_HOST "cloudflare-dns.com" CACHE STRING "DNS-over-HTTPS resolver host (connect-src)")
set(MORVANITH_ERROR_REPORT_HOSTS "ingest.sentry.io;ingest.us.sentry.io;ingest.de.sentry.io" CACHE STRING
    "Error-reporting ingest domains; each becomes https://*.<domain> in connect-src")
set(MORVANITH_DEV_SERVER_HOST "localhost:8081" CACHE STRING "Development server (development builds only)")
set(MORVANITH_SITE_HOST "morvanith.app" CACHE STRING "Host of the product web site (its /privacy, /terms and /refund pages)")
set(MORVANITH_SUPPORT_ADDRESS "support@morvanith.app" CACHE STRING "Support mail address the opener may write to")
set(MORVANITH_UPDATER_ENDPOINT "https://download.morvanith.app/desktop/latest.json" CACHE STRING "Release manifest URL")
# The release key: the Base64 of the minisign public-key file whose secret
# key signs the releases (base64 -w0 release.pub). Empty: this build does not
# update itself, and its settings say so.
set(MORVANITH_UPDATER_PUBKEY "" CACHE STRING "Updater public key (Base64 of a minisign .pub file); empty: no updates")
option(MORVANITH_DEVELOPMENT "Serve pages under the looser development policy" OFF)

set(MORVANITH_ERROR_REPORT_HOSTS_TEXT "${MORVANITH_ERROR_REPORT_HOSTS}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in" "${CMAKE_BINARY_DIR}/generated/build_settings.h" @ONLY)
add_library(morvanith_build_settings INTERFACE)
target_include_directories(morvanith_build_settings INTERFACE "${CMAKE_BINARY_DIR}/generated")
