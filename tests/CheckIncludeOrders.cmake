# Compiles each public header before every header of the standard library,
# and every standard header before all the public headers, with one
# compiler, standard library and language version, on one back end and form
# (the definitions in FLAGS), under a strict project's warnings as errors.
# A program's own headers come in either order: neither may be ill-formed
# (templates of the library tried by overload resolution against the
# standard library's types while its headers are read, say).
#   cmake -DCXX=... "-DFLAGS=..." -DSTANDARD=17|20|23 "-DINCLUDE_DIRS=..."
#         "-DHEADERS=..." -DSTANDARD_HEADERS=.../StandardHeaders.h
#         -DWORK_DIR=... -P CheckIncludeOrders.cmake
file(MAKE_DIRECTORY ${WORK_DIR})

# The language version by the name this compiler knows: clang 14 knows
# C++23 as c++2b only.
set(language -std=c++${STANDARD})
if(STANDARD EQUAL 23)
  file(WRITE ${WORK_DIR}/empty.cpp "")
  execute_process(COMMAND ${CXX} ${language} -fsyntax-only ${WORK_DIR}/empty.cpp
    RESULT_VARIABLE unknown OUTPUT_QUIET ERROR_QUIET)
  if(unknown)
    set(language -std=c++2b)
  endif()
endif()

set(includes)
foreach(dir ${INCLUDE_DIRS})
  list(APPEND includes -I${dir})
endforeach()
get_filename_component(standardDir ${STANDARD_HEADERS} DIRECTORY)
list(APPEND includes -isystem ${standardDir})

set(orders)
set(standardFirst "#include \"StandardHeaders.h\"\n")
foreach(header ${HEADERS})
  string(REGEX REPLACE "\\.h$" "" stem ${header})
  file(WRITE ${WORK_DIR}/${stem}First.cpp
    "#include \"${header}\"\n#include \"StandardHeaders.h\"\nint main() { return 0; }\n")
  list(APPEND orders ${stem}First)
  string(APPEND standardFirst "#include \"${header}\"\n")
endforeach()
file(WRITE ${WORK_DIR}/StandardFirst.cpp "${standardFirst}int main() { return 0; }\n")
list(APPEND orders StandardFirst)

set(failed)
foreach(order ${orders})
  execute_process(COMMAND ${CXX} ${language} ${FLAGS} ${includes} -fsyntax-only
    ${WORK_DIR}/${order}.cpp RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(result)
    list(APPEND failed ${order})
    message("${order}: ${out}")
  endif()
endforeach()
if(failed)
  list(JOIN failed ", " failed)
  message(FATAL_ERROR "ill-formed in ${language} ${FLAGS}: ${failed}")
endif()
message(STATUS "every include order compiles in ${language} ${FLAGS}")
