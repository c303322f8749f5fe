# Every C++ source and header of the project as .clang-format lays it out: clang-format
# changes nothing. Run as: cmake -DSOURCE=<project> -DCLANG_FORMAT=<program> -P check_format.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE}
  ${SOURCE}/src/*.cpp ${SOURCE}/src/*.h ${SOURCE}/tools/*.cpp ${SOURCE}/tools/*.h
  ${SOURCE}/tests/*.cpp ${SOURCE}/tests/*.h ${SOURCE}/bench/*.cpp ${SOURCE}/bench/*.h
  ${SOURCE}/fuzz/*.cpp ${SOURCE}/fuzz/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "not laid out as .clang-format says (run clang-format -i on them):\n${out}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files laid out as .clang-format says")
