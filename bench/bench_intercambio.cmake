# The exchange benchmark drives the test peers through their helpers.
include(${CMAKE_CURRENT_LIST_DIR}/peers.cmake)
