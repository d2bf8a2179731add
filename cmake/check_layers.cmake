# Run by the ctest test Layers.CoreLinksNoWidgets:
#   cmake -DMANIFEST=<build>/core-layers.txt -P check_layers.cmake
# MANIFEST holds "links <target> <what it links...>" for every core library and
# core test executable, and "program <target> <file>" for every core test
# executable built. None may link Qt Widgets: not in its link interface, and
# not among the shared libraries the built program needs (readelf -d).
cmake_minimum_required(VERSION 3.25)

find_program(READELF readelf REQUIRED)

file(STRINGS ${MANIFEST} lines)
set(problems "")
set(checked 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^links ([^ ]+)(.*)$")
        set(target ${CMAKE_MATCH_1})
        string(STRIP "${CMAKE_MATCH_2}" links)
        string(REPLACE " " ";" links "${links}")
        if("Qt6::Widgets" IN_LIST links)
            string(APPEND problems "  ${target} links Qt6::Widgets (through: ${CMAKE_MATCH_2})\n")
        endif()
        math(EXPR checked "${checked} + 1")
    elseif(line MATCHES "^program ([^ ]+) (.*)$")
        set(target ${CMAKE_MATCH_1})
        set(file ${CMAKE_MATCH_2})
        if(NOT EXISTS ${file})
            string(APPEND problems "  ${target} is not built (${file})\n")
            continue()
        endif()
        execute_process(COMMAND ${READELF} -d ${file}
            OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
        if(failed)
            string(APPEND problems "  ${target}: readelf -d ${file} failed\n")
        elseif(dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[(libQt6Widgets[^]]*)\\]")
            string(APPEND problems "  ${target} needs ${CMAKE_MATCH_1}\n")
        endif()
        math(EXPR checked "${checked} + 1")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "Core targets that link Qt Widgets:\n${problems}")
endif()
if(checked EQUAL 0)
    message(FATAL_ERROR "${MANIFEST} names no target to check")
endif()
message(STATUS "${checked} checks of core libraries and programs; none links Qt Widgets")
