# The build's version text and install layout, written into one generated source file.
# The version is the project's; a build from a git checkout adds `git describe` (commit, and
# "-dirty" for uncommitted changes) as it was at configure time.
set(UPDRAFT_VERSION_TEXT "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty --tags
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE UPDRAFT_GIT_DESCRIPTION OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE gitStatus)
  if(gitStatus EQUAL 0 AND UPDRAFT_GIT_DESCRIPTION)
    string(APPEND UPDRAFT_VERSION_TEXT " (git ${UPDRAFT_GIT_DESCRIPTION})")
    # A checkout of another branch or a new commit on this one configures again, so the text follows.
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE headRef
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(ref HEAD ${headRef})
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${ref}
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE refPath
                      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(refPath AND EXISTS "${refPath}" AND NOT IS_DIRECTORY "${refPath}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${refPath}")
      endif()
    endforeach()
  endif()
endif()

# Where an installed game finds its designers' data, from the folder of its executable.
# Relative, so that the installed tree works wherever it is put (any --prefix, moved afterwards).
file(RELATIVE_PATH UPDRAFT_DATA_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/updraft")

# configure_file leaves the file alone when its text is unchanged: no rebuild, no relink.
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cpp.in ${CMAKE_BINARY_DIR}/generated/BuildInfo.cpp @ONLY)
