# Run by ctest with cmake -P: for each library of src/ but the top one,
# compiles two scratch files with that library's include path, one that
# includes a header of its own folder (it must build) and one that includes
# a header of the folder above it (it must not).
#
# COMPILER      the C++ compiler of the build
# SOURCE_DIR    the top of the source tree
# SCRATCH       a folder for the scratch files
# LAYERS        the folders of src/, from the ground up
# INCLUDES_<F>  folder F's include path, the directories joined with '|'

function(first_header folder result)
  file(GLOB headers RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/${folder}/*.h)
  list(SORT headers)
  list(GET headers 0 header)
  set(${result} ${header} PARENT_SCOPE)
endfunction()

# Sets result to TRUE when the file including header builds.
function(builds layer header result)
  string(REPLACE "|" ";" directories "${INCLUDES_${layer}}")
  set(flags)
  foreach(directory ${directories})
    list(APPEND flags "-I${directory}")
  endforeach()
  string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
  set(scratch ${SCRATCH}/${name}.cpp)
  file(WRITE ${scratch} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${scratch}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(status EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
    set(last_errors "${errors}" PARENT_SCOPE)
  endif()
endfunction()

file(MAKE_DIRECTORY ${SCRATCH})
set(failed FALSE)
string(REPLACE "|" ";" LAYERS "${LAYERS}")
list(LENGTH LAYERS count)
math(EXPR last "${count} - 2")
foreach(i RANGE ${last})
  math(EXPR next "${i} + 1")
  list(GET LAYERS ${i} layer)
  list(GET LAYERS ${next} above)
  first_header(${layer} own)
  first_header(${above} upward)
  builds(${layer} ${own} own_builds)
  if(NOT own_builds)
    message(SEND_ERROR "${layer}: its own ${own} does not build with its include path:\n${last_errors}")
    set(failed TRUE)
  endif()
  builds(${layer} ${upward} upward_builds)
  if(upward_builds)
    message(SEND_ERROR "${layer}: an include of ${upward}, a folder above it, builds")
    set(failed TRUE)
  elseif(NOT last_errors MATCHES "${upward}")
    message(SEND_ERROR "${layer}: the include of ${upward} failed for another reason:\n${last_errors}")
    set(failed TRUE)
  endif()
endforeach()
if(NOT failed)
  message(STATUS "Each of ${count} libraries builds its own headers and no header of the folder above it")
endif()
