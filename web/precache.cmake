# Writes the service worker of a web build: web/sw.js with the build's files and a hash of each
# written in, so a changed file makes a changed worker and the browser's update check sees it;
# and the same list as build.json, which the worker reads at each launch.
#   cmake -DBUILD_DIR=<build folder> -DWORKER=<web/sw.js> -DFILES="index.html;..." -P precache.cmake
# The page's tests run it on a copied build to make a second one.
cmake_minimum_required(VERSION 3.20)
foreach(var BUILD_DIR WORKER FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "precache.cmake: ${var} is not set")
  endif()
endforeach()

set(hash_length 16)
set(entries "")
set(all "")
foreach(file IN LISTS FILES)
  if(NOT EXISTS ${BUILD_DIR}/${file})
    message(FATAL_ERROR "precache.cmake: ${BUILD_DIR}/${file} is missing")
  endif()
  file(SHA256 ${BUILD_DIR}/${file} hash)
  string(SUBSTRING ${hash} 0 ${hash_length} revision)
  list(APPEND entries "\"${file}\": \"${revision}\"")
  string(APPEND all "${file}=${revision};")
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING ${id} 0 ${hash_length} id)
list(JOIN entries ",\n    " entries)

file(READ ${WORKER} source)
string(FIND "${source}" "self.__CHOSEONG_BUILD__" at)
if(at LESS 0)
  message(FATAL_ERROR "precache.cmake: ${WORKER} has no self.__CHOSEONG_BUILD__ to fill in")
endif()
string(REPLACE "self.__CHOSEONG_BUILD__"
  "{\n  id: '${id}',\n  hashLength: ${hash_length},\n  files: {\n    ${entries},\n  },\n}"
  source "${source}")
file(WRITE ${BUILD_DIR}/sw.js.tmp "${source}")
file(RENAME ${BUILD_DIR}/sw.js.tmp ${BUILD_DIR}/sw.js)
# build.json goes last: a worker that reads it finds every file it names on the server.
file(WRITE ${BUILD_DIR}/build.json.tmp
  "{\n  \"id\": \"${id}\",\n  \"files\": {\n    ${entries}\n  }\n}\n")
file(RENAME ${BUILD_DIR}/build.json.tmp ${BUILD_DIR}/build.json)
