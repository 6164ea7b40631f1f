# The exchange benchmark drives the test peers through their helpers (tests/common,
# tests/peers), which use Qt Test's headers; the peers must be built first.
target_link_libraries(${name} PRIVATE Qt6::Test)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common ${CMAKE_SOURCE_DIR}/link)
foreach(peer modbus_server fins_responder)
  if(TARGET ${peer})
    add_dependencies(${name} ${peer})
  endif()
endforeach()
