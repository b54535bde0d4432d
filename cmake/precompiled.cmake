# Half of a typical file's compile time goes into the standard library, fmt and glm, so they are
# precompiled. CMake's own support would put this checkout's path into the result, and checkouts could
# then no longer share a cache; this one is made of system headers alone.
set(precompiled_headers
    algorithm array cmath coroutine deque functional map memory optional span string tuple unordered_map variant vector
    fmt/core.h glm/ext/matrix_float4x4.hpp glm/ext/quaternion_float.hpp glm/ext/quaternion_geometric.hpp)
set(PRECOMPILED_FILE ${PROJECT_BINARY_DIR}/system_headers.pch)

list(TRANSFORM precompiled_headers PREPEND "-include" OUTPUT_VARIABLE includes)
get_directory_property(options COMPILE_OPTIONS)
get_directory_property(definitions COMPILE_DEFINITIONS)
list(TRANSFORM definitions PREPEND "-D")
separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE}")
add_custom_command(OUTPUT ${PRECOMPILED_FILE}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 ${flags} ${options} ${definitions} ${includes}
            -fpch-instantiate-templates -Xclang -fno-pch-timestamp -fdebug-compilation-dir=.
            -MD -MF ${PRECOMPILED_FILE}.d -MT ${PRECOMPILED_FILE} -x c++-header /dev/null -o ${PRECOMPILED_FILE}
    DEPFILE ${PRECOMPILED_FILE}.d
    WORKING_DIRECTORY /
    COMMENT "Precompiling the system headers")
add_custom_target(precompiled DEPENDS ${PRECOMPILED_FILE})

function(use_precompiled_headers)
    set_source_files_properties(${ARGN} PROPERTIES
        COMPILE_OPTIONS "-include-pch;${PRECOMPILED_FILE}" OBJECT_DEPENDS ${PRECOMPILED_FILE})
endfunction()
