# Writes the header of the program's version: the project's version and, when
# built from a git checkout, the revision. Run at every build; the header is
# replaced only when its text changes, so a build without a new commit
# recompiles nothing.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P WriteVersion.cmake
set(revision "")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_PROGRAM}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(revision "")
  endif()
endif()
file(WRITE "${OUTPUT}.new"
  "#pragma once\n"
  "#define PRESIDIUM_VERSION \"${VERSION}\"\n"
  "#define PRESIDIUM_REVISION \"${revision}\"\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
