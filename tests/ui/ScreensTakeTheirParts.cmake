# Keeps the program's state out of the screens: no file under src/ui names AppState or includes the
# page builders of src/main. A screen is given its facets and services; only the page builders
# take them out of the state. Run as a test:
#   cmake -DUI_DIR=<src/ui> -P ScreensTakeTheirParts.cmake
cmake_minimum_required(VERSION 3.20)

set(faults "")
file(GLOB_RECURSE sources "${UI_DIR}/*.h" "${UI_DIR}/*.cpp")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${UI_DIR}/.." "${source}")
    file(READ "${source}" text)
    if(text MATCHES "#include \"main/")
        list(APPEND faults "${shown} includes the page builders")
    endif()
    if(text MATCHES "(^|[^A-Za-z0-9_])AppState([^A-Za-z0-9_]|$)")
        list(APPEND faults "${shown} names AppState")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "Screens that reach for the whole state:\n  ${listed}")
endif()
