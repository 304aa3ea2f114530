# Precompiled headers. Parsing the system's headers (windows.h, the common controls, GDI+,
# the rich edit) took most of each library source's compile time, so they are compiled once
# for the whole build: every target of the project reuses one precompiled header. Every
# target compiles with the same options and definitions but for ones those headers do not
# read (the tests' source folder), as reusing a precompiled header asks.
option(MELVORA_PCH "Compile the system headers once for all sources" ON)

# The targets defined in the folder and in its subfolders of the project.
function(melvora_targets_in folder out)
  get_property(found DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${subfolder} NORMALIZE inside)
    if(inside)
      melvora_targets_in(${subfolder} more)
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(melvora_precompile_headers)
  if(NOT MELVORA_PCH)
    return()
  endif()
  add_library(melvora_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/Pch.cpp)
  target_precompile_headers(melvora_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/Windows.h)
  melvora_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)$")
      target_precompile_headers(${target} REUSE_FROM melvora_pch)
    endif()
  endforeach()
endfunction()
