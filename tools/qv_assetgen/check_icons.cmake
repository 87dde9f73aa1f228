# Checks the Game Icons package's icons.json against the hash of the pinned version, so that a
# missing or damaged package stops the build with a word on how to fetch it instead of drawing
# from whatever is there. Included at configure time and run (cmake -P) before every asset step:
#   cmake -DQV_ICONS_JSON=<icons.json> -P check_icons.cmake
# The SHA-256 of the pinned version's icons.json (scripts/install-deps checks the whole package
# against its sha512 and unpacks icons.json from it).
set(qv_icons_sha256 b948029964d549d0ae3b17afead9c9d6f019ddcbdc34f52cb915dc460575c4cd)
set(qv_icons_fetch_hint
    "Run `bash scripts/install-deps` to fetch it (npm @iconify-json/game-icons 1.2.4, checked "
    "against its pinned sha512), or point -DQV_ICON_PACKAGE at the folder that holds its "
    "icons.json.")
if(NOT EXISTS "${QV_ICONS_JSON}")
  message(FATAL_ERROR "The Game Icons package is missing: no ${QV_ICONS_JSON}. "
                      ${qv_icons_fetch_hint})
endif()
file(SHA256 "${QV_ICONS_JSON}" qv_icons_sha256_found)
if(NOT qv_icons_sha256_found STREQUAL qv_icons_sha256)
  message(FATAL_ERROR "The Game Icons package is damaged: ${QV_ICONS_JSON} is not the pinned "
                      "version's (SHA-256 ${qv_icons_sha256_found}, expected ${qv_icons_sha256}). "
                      ${qv_icons_fetch_hint})
endif()
