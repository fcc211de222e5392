# Each library sees its own headers and those of the libraries it links, nothing else. Includes
# keep their root-relative paths ("image/FileView.h"); a library's headers are linked one by one
# into a folder of its own under build/include/, and that folder is its include folder, so an
# include reaches only a header that a linked library publishes and one pointing up fails to
# compile. Headers are linked, not folders: image/ and image/glue/, or platform/win32/'s headers
# of the kernel and of the windowing layer, belong to different libraries.
#
# kv_headers(TARGET SCOPE ENTRY...): SCOPE is PUBLIC, PRIVATE or INTERFACE, as for
# target_include_directories; an ENTRY is a root-relative header, or a folder whose headers
# (not its sub-folders') are all linked. Call it once per target and scope: the folder is
# written afresh, so a header moved or removed leaves no link behind. A header added to a
# listed folder is found by the next build (the folder is globbed with CONFIGURE_DEPENDS).
function(kv_headers target scope)
  string(TOLOWER ${scope} kind)
  set(tree ${CMAKE_BINARY_DIR}/include/${target}.${kind})
  file(REMOVE_RECURSE ${tree})
  set(headers)
  foreach(entry ${ARGN})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${entry})
      file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
           ${CMAKE_SOURCE_DIR}/${entry}/*.h ${CMAKE_SOURCE_DIR}/${entry}/*.inc)
      list(APPEND headers ${found})
    elseif(EXISTS ${CMAKE_SOURCE_DIR}/${entry})
      list(APPEND headers ${entry})
    else()
      message(FATAL_ERROR "kv_headers(${target}): no header or folder ${entry}")
    endif()
  endforeach()
  foreach(header ${headers})
    get_filename_component(folder ${tree}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${tree}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${tree})
endfunction()

# kv_generated_header(TARGET HEADER DEPENDS FILE... COMMAND ARG...): an interface library
# TARGET that publishes HEADER (its path under TARGET's include folder), which the command
# writes (the word <OUTPUT> in it stands for the header's path) from the files it depends on;
# what links TARGET is built after the header is written.
function(kv_generated_header target header)
  cmake_parse_arguments(ARG "" "" "DEPENDS;COMMAND" ${ARGN})
  set(output ${CMAKE_BINARY_DIR}/generated/${target}/${header})
  get_filename_component(folder ${output} DIRECTORY)
  list(TRANSFORM ARG_COMMAND REPLACE "^<OUTPUT>$" ${output})
  add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${ARG_COMMAND}
      DEPENDS ${ARG_DEPENDS}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      COMMENT "Writing ${header}"
      VERBATIM)
  add_custom_target(${target}_writer DEPENDS ${output})
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${CMAKE_BINARY_DIR}/generated/${target})
  add_dependencies(${target} ${target}_writer)
endfunction()
