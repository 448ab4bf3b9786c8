# Warnings are errors in our own code; third-party headers come in as system includes.
add_library(kindling_warnings INTERFACE)
target_compile_options(kindling_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # Emscripten's clang only has the experimental coroutine header, and says so on every use.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-experimental-coroutine>)

if(KINDLING_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
