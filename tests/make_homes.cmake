# Empties the tests' home folders: ROOT is removed, then each of HOMES
# (separated by |) is made again, empty.
file(REMOVE_RECURSE "${ROOT}")
string(REPLACE "|" ";" homes "${HOMES}")
foreach(home ${homes})
  file(MAKE_DIRECTORY "${home}")
endforeach()
