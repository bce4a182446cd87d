# The browser build's program: a script and its WebAssembly, with a data file
# holding the game's data folder and fonts at the paths the game reads them
# from. The page around it is put together by scripts/web-site.
set(fonts
  /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(preload "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(f ${fonts})
  list(APPEND preload "--preload-file=${f}@${f}")
endforeach()
# Lists of names go through a response file, out of the shell's reach. SDL's
# audio callback is called through dynCall, which must be kept.
file(WRITE "${CMAKE_BINARY_DIR}/exports.rsp"
  "-sEXPORTED_FUNCTIONS=['_main','_presidium_page_hidden','_presidium_page_shown','_presidium_probe']\n"
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']\n"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$dynCall']\n")
set_target_properties(presidium PROPERTIES OUTPUT_NAME presidium SUFFIX ".js")
target_link_options(presidium PRIVATE
  ${preload}
  --exclude-file=*.md
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=1
  -sENVIRONMENT=web
  "@${CMAKE_BINARY_DIR}/exports.rsp"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/page/pre.js")
set_property(TARGET presidium APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/page/pre.js" ${fonts})

# --version, as the desktop program has it.
set(PRESIDIUM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_target(presidium_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${PRESIDIUM_GENERATED_DIR}/presidium/Version.h -P ${CMAKE_SOURCE_DIR}/cmake/WriteVersion.cmake
  BYPRODUCTS ${PRESIDIUM_GENERATED_DIR}/presidium/Version.h
  VERBATIM)
file(MAKE_DIRECTORY ${PRESIDIUM_GENERATED_DIR}/presidium)
add_dependencies(presidium presidium_version)
target_include_directories(presidium PRIVATE ${PRESIDIUM_GENERATED_DIR})
