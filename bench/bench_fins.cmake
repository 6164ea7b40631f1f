# The FINS benchmark starts our FINS responder through the tests' helper.
include(${CMAKE_CURRENT_LIST_DIR}/peers.cmake)
