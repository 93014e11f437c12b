# Tests compiled on their own in a batched build: their file-local helpers share a name with a
# neighbour's in the same batch. Renaming the helper is the better mend; until then, list it here.
set(UPDRAFT_UNITY_ALONE
  tests/e2e/EndOfRunEndToEndTest.cpp
  tests/e2e/FullRunEndToEndTest.cpp
  tests/e2e/StartScreenAndNoticesEndToEndTest.cpp
  tests/e2e/WalkThroughEndToEndTest.cpp
  tests/engine/audio/ClipSynthTest.cpp
  tests/engine/audio/ComposedStreamTest.cpp
  tests/engine/render/ShapeRendererDataTest.cpp
  tests/engine/storage/ProgressEraseTest.cpp
  tests/game/presentation/MenuWidgetsTest.cpp
  tests/game/presentation/ProgressNoticeTest.cpp
  tests/game/progress/gliders/ShippedCatalogueTest.cpp
  tests/game/progress/gliders/SkinsManagerTest.cpp
  tests/game/save/SaveListMatchingTest.cpp
  tests/game/world/MissileTest.cpp
  tests/game/world/SpawnLoopTest.cpp
  tests/window/RepaintAreasTest.cpp
)
if(UPDRAFT_UNITY AND UPDRAFT_UNITY_ALONE)
  list(TRANSFORM UPDRAFT_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)
  # Seen by the targets of every folder that made one.
  get_property(folders DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set_source_files_properties(${UPDRAFT_UNITY_ALONE} DIRECTORY ${CMAKE_SOURCE_DIR} ${folders}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
