find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# What every floor may include.
find_package(fmt REQUIRED)
add_library(everyday_libraries INTERFACE)
target_link_libraries(everyday_libraries INTERFACE fmt::fmt Threads::Threads)
add_compile_definitions(FMT_SHARED GLM_FORCE_CTOR_INIT GLM_FORCE_XYZW_ONLY)

# What only the engine's own source files may include.
pkg_check_modules(WRAPPED REQUIRED IMPORTED_TARGET
    bullet
    epoxy
    freetype2
    libcrypto
    libcurl
    libdw
    libzip
    libzstd
    luajit
    openal
    protobuf
    sdl2
    stb)
add_library(wrapped_libraries INTERFACE)
target_link_libraries(wrapped_libraries INTERFACE
    PkgConfig::WRAPPED
    tinygltf
    # The .pc files of the Lua modules ask for another Lua, so these are linked by name.
    lua5.1-cjson
    lua5.1-lpeg
    lua5.1-mime
    lua5.1-socket)
