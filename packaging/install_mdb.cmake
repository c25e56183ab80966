# Installs the empty database next to the program, unless one is there
# already: an installed pinvora.mdb may hold the user's games by now.
# Set by the install(CODE) before this script: PINVORA_EMPTY_MDB, PINVORA_MDB_DIR.
set(target "$ENV{DESTDIR}${PINVORA_MDB_DIR}/pinvora.mdb")
if(EXISTS "${target}")
  message(STATUS "Kept: ${target}")
else()
  file(INSTALL "${PINVORA_EMPTY_MDB}" DESTINATION "$ENV{DESTDIR}${PINVORA_MDB_DIR}")
endif()
