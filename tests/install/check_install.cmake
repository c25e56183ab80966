# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DICON_SIZES=... -P check_install.cmake
# Installs BUILD_DIR into a fresh PREFIX and checks the tree: both programs,
# the empty database beside them (usable, and kept on a second install), the
# analysis window's library where the program's run path finds it, the
# desktop entry and the metainfo (and their validators, when installed), and
# the icon at every size.
set(failures "")
macro(fail what)
  list(APPEND failures "${what}")
  message(STATUS "FAIL: ${what}")
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(desktop "${PREFIX}/share/applications/${APP_ID}.desktop")
set(metainfo "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(f bin/pinvora bin/pinvora-db bin/pinvora.mdb)
  if(NOT EXISTS "${PREFIX}/${f}")
    fail("${f} missing")
  endif()
endforeach()
foreach(f "${desktop}" "${metainfo}")
  if(NOT EXISTS "${f}")
    fail("${f} missing")
  endif()
endforeach()

# The installed tool runs from the prefix and finds the database empty and sound.
execute_process(COMMAND "${PREFIX}/bin/pinvora-db" --lang en verify "${PREFIX}/bin/pinvora.mdb"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^file version: [0-9]+\n0 games checked")
  fail("installed pinvora-db verify pinvora.mdb: ${rc} ${out}${err}")
endif()

# The analysis window's library, where the installed program's run path
# (relative to its folder) looks for it at the first 分析.
file(STRINGS "${PREFIX}/bin/pinvora" runpath REGEX "^\\$ORIGIN/")
if(NOT runpath)
  fail("bin/pinvora has no run path relative to its folder")
else()
  list(GET runpath 0 runpath)
  string(REPLACE "$ORIGIN" "${PREFIX}/bin" folder "${runpath}")
  if(NOT EXISTS "${folder}/libpinvora-analysis.so")
    fail("the run path ${runpath} of bin/pinvora holds no libpinvora-analysis.so")
  endif()
endif()

# The desktop entry: its names, its category and its icon.
file(READ "${desktop}" entry)
foreach(line "Name=Pinvora" "Name\\[ja\\]=" "Exec=pinvora" "Icon=pinvora" "Categories=Game;Sports;")
  if(NOT entry MATCHES "(^|\n)${line}")
    fail("${APP_ID}.desktop has no line ${line}")
  endif()
endforeach()
file(READ "${metainfo}" meta)
if(NOT meta MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
  fail("the metainfo does not name the desktop entry")
endif()

# Each icon a PNG of its size: the width and height of its IHDR chunk.
foreach(size ${ICON_SIZES})
  set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/pinvora.png")
  if(NOT EXISTS "${png}")
    fail("icon ${size}x${size} missing")
    continue()
  endif()
  file(READ "${png}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 magic)
  string(SUBSTRING "${head}" 32 8 w)
  string(SUBSTRING "${head}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL size OR NOT h EQUAL size)
    fail("icon ${size}x${size} is ${w}x${h} (${magic})")
  endif()
endforeach()

# The validators of freedesktop entries and AppStream metadata.
find_program(DESKTOP_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND "${DESKTOP_VALIDATE}" "${desktop}" RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "error:|warning:")
    fail("desktop-file-validate: ${out}")
  endif()
else()
  message(STATUS "desktop-file-validate not installed: not run")
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}" RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate: ${out}")
  endif()
else()
  message(STATUS "appstreamcli not installed: not run")
endif()

# A second install leaves an installed database that holds games alone.
execute_process(COMMAND "${PREFIX}/bin/pinvora-db" generate "${PREFIX}/games.mdb" --games 3
  OUTPUT_QUIET RESULT_VARIABLE rc)
file(COPY_FILE "${PREFIX}/games.mdb" "${PREFIX}/bin/pinvora.mdb")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  OUTPUT_QUIET RESULT_VARIABLE rc)
file(SHA256 "${PREFIX}/games.mdb" want)
file(SHA256 "${PREFIX}/bin/pinvora.mdb" got)
if(NOT rc EQUAL 0 OR NOT want STREQUAL got)
  fail("a second install replaced the installed pinvora.mdb")
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  list(LENGTH failures n)
  message(FATAL_ERROR "${n} problems in the installed tree")
endif()
message(STATUS "the installed tree is complete")
