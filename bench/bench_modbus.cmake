# The Modbus benchmark runs libmodbus's own client beside ours.
pkg_check_modules(LIBMODBUS REQUIRED IMPORTED_TARGET libmodbus)
target_link_libraries(${name} PRIVATE PkgConfig::LIBMODBUS)
