# For a benchmark that starts the test peers through the tests' helpers (tests/common,
# tests/peers, tests/link), which use Qt Test's headers: the peers are built first.
target_link_libraries(${name} PRIVATE Qt6::Test)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common ${CMAKE_SOURCE_DIR}/link)
foreach(peer modbus_server fins_responder)
  if(TARGET ${peer})
    add_dependencies(${name} ${peer})
  endif()
endforeach()
