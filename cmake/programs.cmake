# km_add_program(NAME DESCRIPTION [UTF8_NAMES]): the Windows product NAME.exe from its portable
# form library NAME_form, its entry point NAME/main.cpp and the shared resources (icon,
# photograph, manifest, version information). UTF8_NAMES makes UTF-8 the program's ANSI code
# page, so that file and folder names of any letters pass through its 8-bit strings; without it
# the program keeps the system's ANSI code page, which files it writes for other programs use.
function(km_add_program name description)
  cmake_parse_arguments(PARSE_ARGV 2 km "UTF8_NAMES" "" "")
  set(KM_PROGRAM_NAME ${name})
  set(KM_PROGRAM_DESCRIPTION ${description})
  set(KM_ASSETS_DIR ${PROJECT_SOURCE_DIR}/assets)
  set(KM_CODE_PAGE_SETTING "")
  if(km_UTF8_NAMES)
    set(KM_CODE_PAGE_SETTING "\n      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>")
  endif()
  set(KM_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/assets/program.manifest.in ${KM_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/assets/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)
  add_executable(${name} WIN32 main.cpp ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}.rc PROPERTIES OBJECT_DEPENDS ${KM_MANIFEST})
  target_link_libraries(${name} PRIVATE ${name}_form platform_win32)
endfunction()
