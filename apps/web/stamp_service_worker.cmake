# Writes site/service-worker.js with the bundle's files and a version from their contents, so a
# new build replaces what the browser stored and an unchanged one keeps it.
# cmake -DSITE=<site folder> -DTEMPLATE=<service-worker.js.in> -DFILES=<a;b;c> -P stamp_service_worker.cmake
set(digest_input "")
set(listed "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND digest_input "${file}:${hash};")
  list(APPEND listed "'${file}'")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING "${version}" 0 16 KINDLING_BUNDLE_VERSION)
list(JOIN listed ", " KINDLING_BUNDLE_FILES)
configure_file("${TEMPLATE}" "${SITE}/service-worker.js" @ONLY)
