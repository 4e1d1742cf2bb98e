set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_CXX_FLAGS_DEBUG "-Og -g1")

# With default visibility two loaded modules would share their inline statics and never be unloaded.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

find_program(CMAKE_CXX_COMPILER_LAUNCHER ccache)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "")
endif()

option(VORLUND_SANITIZE "Build everything with the sanitizers" OFF)
if(VORLUND_SANITIZE)
  # The vptr check needs RTTI, which the modules do not have.
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr -fno-sanitize-recover=all)
  add_compile_options(${sanitizers} -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(${sanitizers})
endif()

# What all of our own code is compiled with.
add_library(common_options INTERFACE)
target_include_directories(common_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(common_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wformat=2 -Wfloat-conversion -Wold-style-cast -Woverloaded-virtual -Werror
  -Wno-missing-field-initializers # table rows name only the fields that they use
  -Wno-psabi
  -ffp-contract=off) # PowerPC would fuse multiply and add; the instrument's software floating point does not

# What the code that runs inside the instrument is compiled with.
add_library(module_options INTERFACE)
target_link_libraries(module_options INTERFACE common_options)
target_compile_options(module_options INTERFACE
  -fno-exceptions -fno-rtti -fno-threadsafe-statics -ffunction-sections -fdata-sections
  $<$<CONFIG:Release>:-Os -fno-asynchronous-unwind-tables>)
