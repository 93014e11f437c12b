# Removes the network screen from the screen list FILE (screens/build.json): the browser build has
# no network play.
file(READ ${FILE} text)
string(JSON count LENGTH "${text}" screens)
set(kept "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${text}" screens ${i})
  if(NOT name STREQUAL "Network")
    list(APPEND kept "\"${name}\"")
  endif()
endforeach()
list(JOIN kept ", " joined)
file(WRITE ${FILE} "{\"screens\": [${joined}]}\n")
