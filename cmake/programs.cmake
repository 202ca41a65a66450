# km_add_program(NAME DESCRIPTION): the Windows product NAME.exe from its portable form library
# NAME_form, its entry point NAME/main.cpp and the shared resources (icon, photograph, manifest,
# version information).
function(km_add_program name description)
  set(KM_PROGRAM_NAME ${name})
  set(KM_PROGRAM_DESCRIPTION ${description})
  set(KM_ASSETS_DIR ${PROJECT_SOURCE_DIR}/assets)
  configure_file(${PROJECT_SOURCE_DIR}/assets/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)
  add_executable(${name} WIN32 main.cpp ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  target_link_libraries(${name} PRIVATE ${name}_form platform_win32)
endfunction()
