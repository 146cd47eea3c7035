# Prints the engine's public headers, one a line, relative to engine/ (scripts/docs reads them).
#   cmake -P cmake/list_public_headers.cmake
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/public_headers.cmake)
vu_public_headers(headers ${CMAKE_CURRENT_LIST_DIR}/../engine)
foreach(h ${headers})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${h}")
endforeach()
