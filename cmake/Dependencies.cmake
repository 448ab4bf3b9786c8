# Everything comes from Debian packages installed by scripts/setup.sh.
add_library(kindling_deps INTERFACE)

if(KINDLING_WEB)
  # Emscripten does not look in /usr/include: expose the header-only libraries we use
  # through a private folder of links.
  set(web_include ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${web_include})
  foreach(dir nlohmann)
    if(NOT EXISTS ${web_include}/${dir})
      file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(kindling_deps SYSTEM INTERFACE ${web_include})
  # WebAssembly's own exceptions: JavaScript-emulated ones route every call that may throw
  # through a JavaScript trampoline, which takes a sixth of the code.
  target_compile_options(kindling_deps INTERFACE -fwasm-exceptions)
  # The browser's HTTP client.
  target_link_options(kindling_deps INTERFACE -fwasm-exceptions -sFETCH=1)
else()
  find_package(nlohmann_json 3 REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
  find_package(Threads REQUIRED)
  # `kindling-cli serve` reads every connection under deadlines, off the worker threads.
  find_package(Boost 1.74 REQUIRED)
  # Debian's build, with the flags its library was compiled with (they change its classes).
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(kindling_deps INTERFACE nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads PkgConfig::HTTPLIB Boost::headers)
  target_include_directories(kindling_deps SYSTEM INTERFACE /usr/include/stb)
endif()
