# Writes the header naming the version of the art code: a digest of the files
# that draw the pictures, so that pictures kept on disk by an older build are
# never shown by a newer one. The header is replaced only when its text changes.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P WriteArtSources.cmake
file(GLOB files "${SOURCE_DIR}/src/content/art/*")
list(SORT files)
set(all "")
foreach(f ${files})
  file(SHA256 "${f}" sum)
  get_filename_component(name "${f}" NAME)
  string(APPEND all "${name}:${sum}\n")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 32 digest)
file(WRITE "${OUTPUT}.new"
  "#pragma once\n"
  "#define PRESIDIUM_ART_SOURCES \"${digest}\"\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
