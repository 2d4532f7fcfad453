# Writes the site's service worker: cmake -DTEMPLATE=... -DOUTPUT=...
# -DSITE_DIR=... -DFILES=a;b;c -P service_worker.cmake
# The cache's version is a digest of every file it caches, so that each build
# that changes the site replaces the cache and a build that does not keeps it;
# each file's own digest goes in too, for the worker to check what it fetches.
cmake_minimum_required(VERSION 3.25)
set(digests "")
set(entries "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  # The page's own address is its index.html.
  if(name STREQUAL "index.html")
    string(APPEND entries "\n  './': '${digest}',")
  endif()
  string(APPEND entries "\n  '${name}': '${digest}',")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 GRILLI_SITE_VERSION)
set(GRILLI_SITE_FILES "${entries}\n")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

# The folder holds the site and nothing else: a file that an earlier build
# left there (a script renamed since, or its precompressed copies) would be
# published with it. The copies of the site's own files stay.
file(GLOB present RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
foreach(name IN LISTS present)
  string(REGEX REPLACE "[.](br|gz)$" "" original "${name}")
  if(NOT original IN_LIST FILES AND NOT original STREQUAL "service_worker.js")
    file(REMOVE_RECURSE ${SITE_DIR}/${name})
  endif()
endforeach()
