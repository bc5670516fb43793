# The goals' turn timer; the goals script also builds this file into an older checkout, to time both builds
# on the same city.
add_executable(turn_goals "${CMAKE_CURRENT_LIST_DIR}/TurnGoals.cpp" "${CMAKE_SOURCE_DIR}/tests/support/ShippedCity.cpp")
target_include_directories(turn_goals PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(turn_goals PRIVATE vantrel_citygen)
target_compile_definitions(turn_goals PRIVATE VANTREL_PROGRAM_DIR="${CMAKE_BINARY_DIR}")
if(TARGET vantrel_data)
  add_dependencies(turn_goals vantrel_data vantrel_skin)
endif()
