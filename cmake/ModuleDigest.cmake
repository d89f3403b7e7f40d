# cmake -DLIBRARY=<file> -DOUTPUT=<header> -DNAME=<macro> -P ModuleDigest.cmake
# Writes a header defining NAME as the SHA-256 of LIBRARY; left alone when it says that already.
file(SHA256 "${LIBRARY}" _digest)
set(_text "// Generated at build time: the SHA-256 of the library this build made.\n#pragma once\n#define ${NAME} \"${_digest}\"\n")
set(_old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" _old)
endif()
if(NOT _old STREQUAL _text)
  file(WRITE "${OUTPUT}" "${_text}")
endif()
