# The browser build is optimised for size (-Oz: about a fifth less to download than -O3),
# except the code every frame runs — the engine's update, the draw path and the workers —
# which keeps -O3 so a frame costs no more CPU than a speed build's.
if(NOT KINDLING_WEB)
  return()
endif()
target_compile_options(kindling_deps INTERFACE $<$<CONFIG:Release>:-Oz>)
target_link_options(kindling_deps INTERFACE $<$<CONFIG:Release>:-Oz>)
set(kindling_per_frame_code
  src/platform/anim src/platform/math src/platform/path src/platform/physics src/platform/render
  src/platform/scene src/platform/tween src/platform/widgets src/render_gl/gl src/production
  src/render_gl/character_pose.cpp src/render_gl/mat4.cpp src/render_gl/particle_burst.cpp
  src/render_gl/text_layout.cpp src/render_gl/ui_mesh.cpp src/render_gl/view_projection.cpp
  src/render_gl/widget_batch.cpp src/render_gl/widget_look.cpp)
foreach(part ${kindling_per_frame_code})
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${part})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/*.cpp)
  else()
    set(found ${CMAKE_CURRENT_SOURCE_DIR}/${part})
  endif()
  # Source options follow the target's on the command line, so this -O3 wins over -Oz.
  set_source_files_properties(${found} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Release>:-O3>)
endforeach()
