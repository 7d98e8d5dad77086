# The built-in template: packed from resources/template by our own zip codec at build time
# into lintwick_template, a library of its own so that the packer can link the core.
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

add_library(lintwick_template STATIC ${LINTWICK_TEMPLATE_SOURCE})
target_link_libraries(lintwick_template PUBLIC lintwick_core)
