# Helpers shared by every layer: warnings, precompiled headers, layer libraries
# and test executables. Each folder's own CMakeLists only names its dependencies;
# sources are picked up from the folder, so adding a file needs no build edit.

# The g++ builds treat warnings as errors; the clang build of the fuzz targets
# turns that off, since clang warns about things g++ accepts.
option(VARNELO_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ON)

function(varnelo_warnings target)
    if(VARNELO_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    endif()
endfunction()

function(varnelo_pch target)
    target_precompile_headers(${target} PRIVATE
        <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QList>
        <QtCore/QTimer> <QtCore/QDateTime> <QtWidgets/QWidget>
        <QtNetwork/QTcpSocket> <memory> <vector> <functional>)
endfunction()

# varnelo_layer(NAME DEPS... [QT MODULES...]) builds src/<NAME>/*.cpp into the
# static library varnelo_<NAME>, which the executable, the tests and the
# benchmarks all link. A layer that needs only some Qt modules names them after
# QT (for example QT Core Gui); the others get every module the program uses.
function(varnelo_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "QT")
    set(qt Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::SerialPort)
    if(arg_QT)
        list(TRANSFORM arg_QT PREPEND Qt6:: OUTPUT_VARIABLE qt)
    endif()
    set(deps ${arg_UNPARSED_ARGUMENTS})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        # A layer whose first sources have not been written yet.
        add_library(varnelo_${name} INTERFACE)
        target_include_directories(varnelo_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(varnelo_${name} INTERFACE ${qt} ${deps})
        return()
    endif()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(varnelo_${name} STATIC ${sources} ${headers})
    target_include_directories(varnelo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(varnelo_${name} PUBLIC ${qt} ${deps})
    varnelo_warnings(varnelo_${name})
    # The shared precompiled header names Widgets and Network headers.
    if(NOT arg_QT)
        varnelo_pch(varnelo_${name})
    endif()
endfunction()

# varnelo_tests(NAME DEPS...) builds tests/<NAME>/*.cpp into test_<NAME> and
# registers every test case with CTest, so ctest -j runs them in parallel.
function(varnelo_tests name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE varnelo_testharness ${ARGN})
    target_compile_definitions(test_${name} PRIVATE
        VARNELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VARNELO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    varnelo_warnings(test_${name})
    target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h>
        <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtWidgets/QWidget>
        <QtNetwork/QTcpSocket>)
    # A test that skips (no root, no socat) is counted as skipped, not passed,
    # so ctest's summary says what really ran.
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()

# Qt's moc step does not notice on its own when a folder glob brings in a new
# header with Q_OBJECT (its dependency file lists only the headers it saw last
# time), which leaves an incremental build failing with missing vtables. Each
# target's source list is kept in a file; when the list changes, the moc step's
# timestamp is removed so that it runs again.
function(varnelo_track_sources_in dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc AND NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(sources ${target} SOURCES)
            get_target_property(binary_dir ${target} BINARY_DIR)
            set(list_file ${CMAKE_BINARY_DIR}/source-lists/${target}.txt)
            set(previous "")
            if(EXISTS ${list_file})
                file(READ ${list_file} previous)
            endif()
            if(NOT previous STREQUAL "${sources}")
                file(WRITE ${list_file} "${sources}")
                file(REMOVE ${binary_dir}/${target}_autogen/timestamp)
            endif()
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        varnelo_track_sources_in(${subdir})
    endforeach()
endfunction()
