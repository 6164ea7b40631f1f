# The all-windows benchmark starts every family's peer through the exchange tests' helpers
# (tests/link/intercambio.h).
include(${CMAKE_CURRENT_LIST_DIR}/peers.cmake)
