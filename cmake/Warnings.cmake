# Warnings in our own code; third-party headers come in as system includes. They stop the
# build only where the project asks for it (the test command and CI), so a newer or older
# compiler's new warning never breaks a user's build.
option(KINDLING_WERROR "Treat warnings in our own code as errors" OFF)
add_library(kindling_warnings INTERFACE)
target_compile_options(kindling_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${KINDLING_WERROR}>:-Werror>
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # GCC 12 at -O3 sees an overlapping memcpy inside any "text" + std::string;
  # the warning is false there and everywhere we met it.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
  # Emscripten's clang only has the experimental coroutine header, and says so on every use.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-experimental-coroutine>)

if(KINDLING_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
