# The engine's floors, bottom first, and the folders under src/engine that each holds
# (CONVENTIONS.md; scripts/check-layers.sh keeps the include lines in this order). The desktop build
# (CMakeLists.txt) and the browser build (web/CMakeLists.txt) both make their engine from it.
set(UPDRAFT_ENGINE_FLOORS core scene services runtime platform app)
set(UPDRAFT_FLOOR_DIRS_core core)
set(UPDRAFT_FLOOR_DIRS_scene scene)
set(UPDRAFT_FLOOR_DIRS_services physics ui render audio input device storage net ads links)
set(UPDRAFT_FLOOR_DIRS_runtime runtime)
set(UPDRAFT_FLOOR_DIRS_platform platform)
set(UPDRAFT_FLOOR_DIRS_app app)

# One static library per floor, updraft_engine_FLOOR, from the sources of ROOT/src/engine, each
# linking only the floor below it: a program's link line lists them top down, so a call into a
# higher floor has nothing after it to resolve it. Sources matching one of the regular
# expressions after ROOT are left out.
function(updraft_add_engine_floors root)
  set(below "")
  foreach(floor ${UPDRAFT_ENGINE_FLOORS})
    set(sources)
    foreach(dir ${UPDRAFT_FLOOR_DIRS_${floor}})
      file(GLOB_RECURSE dirSources CONFIGURE_DEPENDS ${root}/src/engine/${dir}/*.cpp)
      list(APPEND sources ${dirSources})
    endforeach()
    foreach(pattern ${ARGN})
      list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    add_library(updraft_engine_${floor} STATIC ${sources})
    target_include_directories(updraft_engine_${floor} PUBLIC ${root}/src)
    if(below)
      target_link_libraries(updraft_engine_${floor} PUBLIC updraft_engine_${below})
    endif()
    set(below ${floor})
  endforeach()
endfunction()
