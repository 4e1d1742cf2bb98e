# Sets `variable` to every source file below the given folders.
function(find_sources variable)
  list(TRANSFORM ARGN APPEND "/*.cpp")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# Compiles a folder of module code into the static library <folder>_code.
function(add_module_code folder)
  find_sources(sources ${folder})
  list(FILTER sources EXCLUDE REGEX "/EntryPoints.cpp$")
  add_library(${folder}_code STATIC ${sources})
  target_link_libraries(${folder}_code PRIVATE module_options)

  # Debian's PowerPC libraries are hard-float, so the instrument's own ABI can be compiled but not linked.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "powerpc")
    find_sources(sources ${folder})
    add_library(${folder}_soft_float OBJECT ${sources})
    target_link_libraries(${folder}_soft_float PRIVATE module_options)
    target_compile_options(${folder}_soft_float PRIVATE -msoft-float)
  endif()
endfunction()

# Builds <name>.so, which carries its own copy of the framework and exports its entry points alone.
function(add_module name)
  add_module_code(${name})
  target_link_libraries(${name}_code PUBLIC framework_code)

  set(exports ${PROJECT_SOURCE_DIR}/cmake/module-exports.map)
  add_library(${name} MODULE ${name}/EntryPoints.cpp)
  set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS ${exports})
  target_link_libraries(${name} PRIVATE ${name}_code module_options)
  target_link_options(${name} PRIVATE LINKER:--version-script=${exports} LINKER:--gc-sections)
  # On PowerPC the linker would pad the file for pages of 64 KiB.
  target_link_options(${name} PRIVATE LINKER:-z,max-page-size=4096)
endfunction()
