# The layers of the tree, as the compiler sees them.
#
# Sources name headers from the top of the tree ("platform/dbx/dbxwire.h"). One include
# directory at the top would let any unit include any other, so a form's header could creep
# into the connection layer unnoticed. Instead every library gets a header tree of its own,
# build/layers/<library>/, holding links to exactly the headers it lists, at their places
# under the top. That tree is the library's public include directory, so a unit sees its
# own library's headers and those of the libraries it links (the layers below it), and an
# include of anything else fails to compile.
#
# Sources are listed, one file a line, in the CMakeLists.txt of their folder: a listed file
# that is missing fails the configure, and so does a file in a library's folder that no
# list names (a file brought in by a merge without its line would otherwise be left out
# of the build, or be visible to no one, without a word).

set(ZELVO_LAYERS_DIR "${CMAKE_BINARY_DIR}/layers")

# zelvo_stage_headers(<tree> <files...>): links the files (absolute paths inside the source
# tree) into build/layers/<tree>/ at their places relative to the top of the tree. The
# links are relative, so the build tree may move with the source tree.
function(zelvo_stage_headers tree)
  foreach(f ${ARGN})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${f}")
    set(link "${ZELVO_LAYERS_DIR}/${tree}/${rel}")
    get_filename_component(dir "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(RELATIVE_PATH to "${dir}" "${f}")
    file(CREATE_LINK "${to}" "${link}" RESULT res SYMBOLIC)
    if(NOT res EQUAL 0)
      message(FATAL_ERROR "cannot link ${link} to ${f}: ${res}")
    endif()
  endforeach()
endfunction()

# zelvo_listed_files(<var> <files...>): the files as absolute paths (relative ones are
# taken from the current folder); a file that is not there fails the configure.
function(zelvo_listed_files var)
  set(out)
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${abs}")
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_LIST_FILE}")
      message(FATAL_ERROR "${rel} lists ${f}, which does not exist")
    endif()
    list(APPEND out "${abs}")
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# zelvo_check_listed(<what> <patterns> <listed files...>): every file of the folders of the
# listed files that matches one of the patterns (";"-separated, e.g. "*.cpp;*.h") must be
# among the listed files.
function(zelvo_check_listed what patterns)
  set(dirs)
  foreach(f ${ARGN})
    get_filename_component(d "${f}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    foreach(p ${patterns})
      file(GLOB present "${d}/${p}")
      foreach(f ${present})
        if(NOT f IN_LIST ARGN)
          file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${f}")
          file(RELATIVE_PATH list "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_LIST_FILE}")
          message(FATAL_ERROR "${rel} is not listed in ${list} (${what}): add its line")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# zelvo_library(<name> [GUI] SOURCES <files...> LIBS <libraries...> [ELSEWHERE <files...>])
#   SOURCES    the library's sources, headers, forms (.ui) and resources (.qrc), relative to
#              the current folder; its headers make up its header tree
#   LIBS       what it builds on; their header trees are the only other ones it sees
#   ELSEWHERE  files in the library's folders that belong to another target
#   GUI        a widget library: not built when ZELVO_GUI is off
function(zelvo_library name)
  cmake_parse_arguments(L "GUI" "" "SOURCES;LIBS;ELSEWHERE" ${ARGN})
  if(L_GUI AND NOT ZELVO_GUI)
    return()
  endif()
  if(NOT L_SOURCES)
    message(FATAL_ERROR "zelvo_library(${name}): no SOURCES")
  endif()
  zelvo_listed_files(files ${L_SOURCES})
  zelvo_listed_files(elsewhere ${L_ELSEWHERE})
  zelvo_check_listed("library ${name}" "*.cpp;*.c;*.h;*.def;*.ui;*.qrc" ${files} ${elsewhere})
  add_library(${name} STATIC ${files})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  set(headers ${files})
  list(FILTER headers EXCLUDE REGEX "\\.(cpp|c|ui|qrc)$")
  # Made afresh at every configure: a header taken off the list is no longer seen.
  file(REMOVE_RECURSE "${ZELVO_LAYERS_DIR}/${name}")
  file(MAKE_DIRECTORY "${ZELVO_LAYERS_DIR}/${name}")
  zelvo_stage_headers(${name} ${headers})
  target_include_directories(${name} PUBLIC "${ZELVO_LAYERS_DIR}/${name}")
endfunction()

# zelvo_library_sources(<var> <libraries...>): the compiled sources (absolute paths) of the
# libraries, for targets that build them again with other options (the fuzzers).
function(zelvo_library_sources var)
  set(out)
  foreach(lib ${ARGN})
    get_target_property(srcs ${lib} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.(cpp|c)$")
    list(APPEND out ${srcs})
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# zelvo_include_layers(<target> <libraries...>): lets a target that compiles a library's
# sources without linking it see that library's headers (and nothing more).
function(zelvo_include_layers target)
  foreach(lib ${ARGN})
    target_include_directories(${target} PRIVATE "${ZELVO_LAYERS_DIR}/${lib}")
  endforeach()
endfunction()

# The tests' own helpers ("tests/standin/core/standinfixture.h") are one tree for all tests.
file(REMOVE_RECURSE "${ZELVO_LAYERS_DIR}/tests")
file(MAKE_DIRECTORY "${ZELVO_LAYERS_DIR}/tests")
file(RELATIVE_PATH _zelvo_to "${ZELVO_LAYERS_DIR}/tests" "${CMAKE_SOURCE_DIR}/tests")
file(CREATE_LINK "${_zelvo_to}" "${ZELVO_LAYERS_DIR}/tests/tests" RESULT _zelvo_res SYMBOLIC)
if(NOT _zelvo_res EQUAL 0)
  message(FATAL_ERROR "cannot link ${ZELVO_LAYERS_DIR}/tests/tests: ${_zelvo_res}")
endif()

# zelvo_check_lists(<lists...>): the registration files (.cmake) of tests, benchmarks or
# fuzzers, relative to the current folder, that its CMakeLists.txt includes. A listed file
# that is missing, and a .cmake file anywhere under the folder that is not listed, fail the
# configure: either would otherwise drop its targets without a word.
function(zelvo_check_lists)
  zelvo_listed_files(listed ${ARGN})
  file(GLOB_RECURSE present "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
  foreach(f ${present})
    if(NOT f IN_LIST listed)
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${f}")
      file(RELATIVE_PATH list "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_LIST_FILE}")
      message(FATAL_ERROR "${rel} is not listed in ${list}: add its line")
    endif()
  endforeach()
endfunction()
