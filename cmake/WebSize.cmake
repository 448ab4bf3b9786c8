# The browser build is optimised for size (-Oz: about a fifth less to download than -O3),
# except the code every frame runs (the engine's update and the draw path), which keeps the
# build's -O3 so a frame costs no more CPU than a speed build's.
# Per source, not per target: emcc turns inlining off for the whole command once -Oz is on
# it, whatever -O follows.
if(NOT KINDLING_WEB)
  return()
endif()
set(kindling_per_frame_code
  src/platform/anim src/platform/math src/platform/path src/platform/physics src/platform/render
  src/platform/scene src/platform/tween src/platform/widgets src/render_gl/gl
  src/render_gl/character_pose.cpp src/render_gl/mat4.cpp src/render_gl/particle_burst.cpp
  src/render_gl/text_layout.cpp src/render_gl/ui_mesh.cpp src/render_gl/view_projection.cpp
  src/render_gl/widget_batch.cpp src/render_gl/widget_look.cpp
  # Money: every sum, price check and label (its stored form and exact digits stay small).
  src/core/money.cpp src/core/money_notation.cpp src/core/money_scale.cpp)
file(GLOB_RECURSE kindling_size_code CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
foreach(part ${kindling_per_frame_code})
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${part})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/*.cpp)
  else()
    set(found ${CMAKE_CURRENT_SOURCE_DIR}/${part})
  endif()
  list(REMOVE_ITEM kindling_size_code ${found})
endforeach()
# The rest is also optimised across files at the link (-flto), which drops and merges what no
# single file could: a twentieth of the module. The per-frame code stays out of it, compiled as
# it was.
set_source_files_properties(${kindling_size_code} PROPERTIES COMPILE_OPTIONS "$<$<CONFIG:Release>:-Oz;-flto>")
# The link's own passes shrink the -O3 code too without slowing a frame (measured), and the
# smaller allocator will do: a frame allocates nothing.
target_link_options(kindling_deps INTERFACE "$<$<CONFIG:Release>:-Oz;-flto>" -sMALLOC=emmalloc)
# A second round of the module's size passes (a few kilobytes more); and the script leaves out
# what the game never uses: eval, the fallback UTF-8 decoder, its own log of GL errors.
target_link_options(kindling_deps INTERFACE $<$<CONFIG:Release>:-sBINARYEN_EXTRA_PASSES=-Oz>
  -sDYNAMIC_EXECUTION=0 -sTEXTDECODER=2 -sGL_TRACK_ERRORS=0)
