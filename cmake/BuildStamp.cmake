# The session log's build stamp, taken at build time into one generated header that only
# SessionLog.cpp includes. It is rewritten when a source of the program changes, not at each
# configure run, so a repeated build without changes rebuilds nothing.
set(stamp_file ${CMAKE_BINARY_DIR}/src/platform/generated/BuildStamp.inc)
set(stamp_inputs "")
foreach(target quillfold-engine qf_platform qf_data qf_state qf_community qf_ui quillfold-app quillfold_host quillfold)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT IS_ABSOLUTE "${source}")
            set(source "${folder}/${source}")
        endif()
        # Generated files follow their own inputs, which are listed already.
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${source}" generated)
        if(NOT generated)
            list(APPEND stamp_inputs "${source}")
        endif()
    endforeach()
endforeach()
add_custom_command(OUTPUT ${stamp_file}
    COMMAND ${CMAKE_COMMAND} -DOUT=${stamp_file} -P ${PROJECT_SOURCE_DIR}/cmake/WriteBuildStamp.cmake
    DEPENDS ${stamp_inputs} ${PROJECT_SOURCE_DIR}/cmake/WriteBuildStamp.cmake
    COMMENT "Taking the build stamp"
    VERBATIM)
add_custom_target(qf_build_stamp DEPENDS ${stamp_file})
add_dependencies(qf_platform qf_build_stamp)
