# tarvelo_library(<folder> [LIBS ...]): the static library of one subsystem folder,
# made of every .cpp and .h in it.
function(tarvelo_library folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/src/platform/empty.cpp)
  endif()
  add_library(tarvelo_${folder} STATIC ${_src})
  target_include_directories(tarvelo_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(tarvelo_${folder} PUBLIC
    TARVELO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    TARVELO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    TARVELO_VERSION_PATCH=${PROJECT_VERSION_PATCH}
    TARVELO_VERSION_BUILD=${TARVELO_VERSION_BUILD})
  target_link_libraries(tarvelo_${folder} PUBLIC ${ARG_LIBS})
endfunction()
