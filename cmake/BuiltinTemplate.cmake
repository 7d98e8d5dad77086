# The built-in template: packed from resources/template by our own zip codec at build time
# into lintwick_template, a library of its own so that the packer can link the core. A cross
# build runs the packer under its emulator (Wine for Windows), so that the one packer of the
# project's own codec makes the archive on every build.
add_executable(pack_template ${PROJECT_SOURCE_DIR}/cmake/pack_template.cpp)
target_link_libraries(pack_template PRIVATE lintwick_core)

set(LINTWICK_TEMPLATE_DIR ${PROJECT_SOURCE_DIR}/resources/template)
file(GLOB_RECURSE LINTWICK_TEMPLATE_FILES CONFIGURE_DEPENDS ${LINTWICK_TEMPLATE_DIR}/*)
set(LINTWICK_TEMPLATE_ARCHIVE ${CMAKE_BINARY_DIR}/template.wfpx)
set(LINTWICK_TEMPLATE_SOURCE ${CMAKE_BINARY_DIR}/generated/builtin_template_bytes.cpp)
add_custom_command(
  OUTPUT ${LINTWICK_TEMPLATE_ARCHIVE} ${LINTWICK_TEMPLATE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND pack_template ${LINTWICK_TEMPLATE_DIR} ${LINTWICK_TEMPLATE_ARCHIVE}
          ${LINTWICK_TEMPLATE_SOURCE}
  DEPENDS pack_template ${LINTWICK_TEMPLATE_FILES}
  COMMENT "Packing the built-in template")

if(WIN32)
  # Windows programs carry the archive as their RCDATA resource "TPL". A resource in a static
  # library is never pulled into a program, so every program that links lintwick_template
  # gets the compiled resource among its own objects.
  set(LINTWICK_TEMPLATE_RC ${CMAKE_BINARY_DIR}/generated/builtin_template.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/builtin_template.rc.in ${LINTWICK_TEMPLATE_RC})
  set_source_files_properties(${LINTWICK_TEMPLATE_RC} PROPERTIES
    OBJECT_DEPENDS ${LINTWICK_TEMPLATE_ARCHIVE})
  add_library(lintwick_template_resource OBJECT ${LINTWICK_TEMPLATE_RC} ${LINTWICK_TEMPLATE_ARCHIVE})
  add_library(lintwick_template STATIC ${PROJECT_SOURCE_DIR}/project/builtin_template_resource.cpp)
  target_sources(lintwick_template INTERFACE $<TARGET_OBJECTS:lintwick_template_resource>)
else()
  add_library(lintwick_template STATIC ${LINTWICK_TEMPLATE_SOURCE})
endif()
target_link_libraries(lintwick_template PUBLIC lintwick_core)
