# Helpers shared by every layer: warnings, precompiled headers, layer libraries
# and test executables. Each folder's CMakeLists names its own sources, headers
# included (moc reads the headers that declare Qt objects); the ctest test
# SourceLists.EveryFileIsBuilt fails when a folder holds a file no target lists.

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

# varnelo_layer(NAME SOURCES files... DEPENDS targets... [QT MODULES...])
# builds the listed files of src/<NAME>/ into the static library
# varnelo_<NAME>, which the executable, the tests and the benchmarks all link.
# A layer that needs only some Qt modules names them after QT (for example
# QT Core Gui); the others get every module the program uses.
function(varnelo_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;QT")
    set(qt Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::SerialPort)
    if(arg_QT)
        list(TRANSFORM arg_QT PREPEND Qt6:: OUTPUT_VARIABLE qt)
    endif()
    add_library(varnelo_${name} STATIC ${arg_SOURCES})
    target_include_directories(varnelo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(varnelo_${name} PUBLIC ${qt} ${arg_DEPENDS})
    varnelo_warnings(varnelo_${name})
    # The shared precompiled header names Widgets and Network headers.
    if(NOT arg_QT)
        varnelo_pch(varnelo_${name})
    endif()
endfunction()

# varnelo_tests(NAME SOURCES files... DEPENDS targets...) builds the listed
# files of tests/<NAME>/ into test_<NAME> and registers every test case with
# CTest, so ctest -j runs them in parallel.
function(varnelo_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
    add_executable(test_${name} ${arg_SOURCES})
    target_link_libraries(test_${name} PRIVATE varnelo_testharness ${arg_DEPENDS})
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

# Files of a folder that no target builds but that the folder means to keep
# (a source used by only one configuration) are named here, so that the
# source-list check does not report them.
function(varnelo_unbuilt_sources)
    set_property(DIRECTORY APPEND PROPERTY VARNELO_UNBUILT_SOURCES ${ARGN})
endfunction()

# Writes, for every folder with a CMakeLists, the .cpp and .h files its targets
# list, and registers the test that compares them with what the folders hold
# when the suite runs (cmake/check_source_lists.cmake). The comparison runs as a
# test rather than at configure time because adding a file does not make CMake
# configure again: a file written after the last configure is still caught.
function(varnelo_source_list_check)
    set(manifest "")
    set(dirs ${CMAKE_SOURCE_DIR})
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(listed DIRECTORY ${dir} PROPERTY VARNELO_UNBUILT_SOURCES)
        list(TRANSFORM listed PREPEND ${dir}/)
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(sources ${target} SOURCES)
            if(sources)
                foreach(source ${sources})
                    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
                    list(APPEND listed ${source})
                endforeach()
            endif()
        endforeach()
        string(APPEND manifest "dir ${dir}\n")
        foreach(file ${listed})
            string(APPEND manifest "file ${file}\n")
        endforeach()
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
    endwhile()
    set(manifest_file ${CMAKE_BINARY_DIR}/source-lists.txt)
    file(WRITE ${manifest_file} "${manifest}")
    add_test(NAME SourceLists.EveryFileIsBuilt
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest_file}
            -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_source_lists.cmake)

    # The check itself, on a made-up folder: one listed file, one forgotten
    # header, and a subfolder whose CMakeLists nobody adds.
    set(example ${CMAKE_BINARY_DIR}/source-list-example)
    file(WRITE ${example}/listed.cpp "")
    file(WRITE ${example}/forgotten.h "")
    file(WRITE ${example}/unadded/CMakeLists.txt "")
    file(WRITE ${example}/manifest.txt "dir ${example}\nfile ${example}/listed.cpp\n")
    add_test(NAME SourceLists.ReportsWhatIsLeftOut
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${example}/manifest.txt
            -DSOURCE_DIR=${example} -DROOTS=unadded
            -P ${CMAKE_SOURCE_DIR}/cmake/check_source_lists.cmake)
    set_tests_properties(SourceLists.ReportsWhatIsLeftOut PROPERTIES
        PASS_REGULAR_EXPRESSION "forgotten\\.h: no target lists it.*unadded/: its CMakeLists"
        FAIL_REGULAR_EXPRESSION "listed\\.cpp")
endfunction()
