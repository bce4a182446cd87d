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
set_target_properties(presidium PROPERTIES OUTPUT_NAME presidium SUFFIX ".js")
target_link_options(presidium PRIVATE
  ${preload}
  --exclude-file=*.md
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sSTACK_SIZE=1048576
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=1
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$dynCall']"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/page/pre.js")
set_property(TARGET presidium APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/page/pre.js" ${fonts})
