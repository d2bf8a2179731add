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

# varnelo_pch(target [NETWORK] [WIDGETS]) gives target the shared precompiled
# header: Qt Core and the standard library, plus a socket header for a target
# that links Network and a widget header for a window target. Core targets get
# no widget header, so nothing of Widgets reaches them through it.
function(varnelo_pch target)
    set(network)
    set(widgets)
    if("NETWORK" IN_LIST ARGN)
        set(network <QtNetwork/QTcpSocket>)
    endif()
    if("WIDGETS" IN_LIST ARGN)
        set(widgets <QtWidgets/QWidget>)
    endif()
    target_precompile_headers(${target} PRIVATE
        <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QList>
        <QtCore/QTimer> <QtCore/QDateTime> ${widgets}
        ${network} <memory> <vector> <functional>)
endfunction()

# varnelo_layer(NAME SOURCES files... DEPENDS targets... [QT MODULES...])
# builds the listed files of src/<folder>/ into the static library
# varnelo_<NAME>, which the executable, the tests and the benchmarks all link.
# A layer links Qt Core and Network unless it names its Qt modules after QT
# (for example QT Core Gui). Only window libraries name Widgets; a folder that
# holds windows and behaviour builds them as two layers (varnelo_tcpconfig and
# varnelo_tcpconfig_windows). The ctest test Layers.CoreLinksNoWidgets fails
# when a library without Widgets of its own gets it through another one.
function(varnelo_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;QT")
    set(modules Core Network)
    if(arg_QT)
        set(modules ${arg_QT})
    endif()
    list(TRANSFORM modules PREPEND Qt6:: OUTPUT_VARIABLE qt)
    add_library(varnelo_${name} STATIC ${arg_SOURCES})
    target_include_directories(varnelo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(varnelo_${name} PUBLIC ${qt} ${arg_DEPENDS})
    varnelo_warnings(varnelo_${name})
    set(pch)
    if("Network" IN_LIST modules)
        list(APPEND pch NETWORK)
    endif()
    if("Widgets" IN_LIST modules)
        list(APPEND pch WIDGETS)
        set_property(GLOBAL APPEND PROPERTY VARNELO_WINDOW_LIBRARIES varnelo_${name})
    else()
        set_property(GLOBAL APPEND PROPERTY VARNELO_CORE_TARGETS varnelo_${name})
    endif()
    varnelo_pch(varnelo_${name} ${pch})
endfunction()

# varnelo_tests(NAME SOURCES files... DEPENDS targets... [GUI] [WIDGETS])
# builds the listed files of tests/<folder>/ into test_<NAME> and registers
# every test case with CTest, so ctest -j runs them in parallel. The tests run
# under a QCoreApplication; GUI gives them a QGuiApplication (pictures, fonts,
# PDF) and WIDGETS a QApplication and the window part of the harness. A test
# executable without WIDGETS is checked by Layers.CoreLinksNoWidgets.
function(varnelo_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GUI;WIDGETS" "" "SOURCES;DEPENDS")
    add_executable(test_${name} ${arg_SOURCES})
    if(arg_WIDGETS)
        set(harness varnelo_testharness_widgets)
        set(widgets <QtWidgets/QWidget>)
    elseif(arg_GUI)
        set(harness varnelo_testharness varnelo_testmain_gui)
        set(widgets)
    else()
        set(harness varnelo_testharness varnelo_testmain_core)
        set(widgets)
    endif()
    target_link_libraries(test_${name} PRIVATE ${harness} ${arg_DEPENDS})
    target_compile_definitions(test_${name} PRIVATE
        VARNELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VARNELO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    varnelo_warnings(test_${name})
    target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h>
        <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> ${widgets}
        <QtNetwork/QTcpSocket>)
    if(NOT arg_WIDGETS)
        set_property(GLOBAL APPEND PROPERTY VARNELO_CORE_TARGETS test_${name})
        set_property(GLOBAL APPEND PROPERTY VARNELO_CORE_EXECUTABLES test_${name})
    endif()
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

# The Qt modules and libraries a target links, its own and those it gets
# through the libraries it links, in the variable named by out.
function(varnelo_link_closure target out)
    set(seen)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        # Other generator expressions (an imported target's conditions) name
        # nothing this check follows.
        if(item MATCHES "\\$<" OR item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
            if(item IN_LIST seen)
                continue()
            endif()
        endif()
        list(APPEND seen ${item})
        get_target_property(imported ${item} IMPORTED)
        set(links)
        if(NOT imported)
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        list(APPEND queue ${links})
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Writes what each core target (a layer without Widgets, a test executable
# without WIDGETS) links, and the paths of the core test executables, and
# registers the ctest test that fails when any of them links Qt Widgets:
# through its link interface (read here, at configure time) or in the
# libraries the built executable needs (readelf -d, when the suite runs).
function(varnelo_layer_check)
    get_property(core GLOBAL PROPERTY VARNELO_CORE_TARGETS)
    get_property(executables GLOBAL PROPERTY VARNELO_CORE_EXECUTABLES)
    set(manifest "")
    foreach(target ${core})
        varnelo_link_closure(${target} closure)
        string(REPLACE ";" " " closure "${closure}")
        string(APPEND manifest "links ${target} ${closure}\n")
    endforeach()
    foreach(target ${executables})
        string(APPEND manifest "program ${target} $<TARGET_FILE:${target}>\n")
    endforeach()
    set(manifest_file ${CMAKE_BINARY_DIR}/core-layers.txt)
    file(GENERATE OUTPUT ${manifest_file} CONTENT "${manifest}")
    add_test(NAME Layers.CoreLinksNoWidgets
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest_file}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)

    # The check itself, on a made-up list: a library whose links name Widgets
    # and a window test executable passed off as a core one.
    set(example ${CMAKE_BINARY_DIR}/layers-example.txt)
    file(GENERATE OUTPUT ${example} CONTENT
        "links varnelo_clean Qt6::Core Qt6::Network\nlinks varnelo_leaky Qt6::Core varnelo_window Qt6::Widgets\nprogram test_app $<TARGET_FILE:test_app>\n")
    add_test(NAME Layers.ReportsWidgetLinks
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${example}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
    set_tests_properties(Layers.ReportsWidgetLinks PROPERTIES
        PASS_REGULAR_EXPRESSION "varnelo_leaky links Qt6::Widgets.*test_app needs libQt6Widgets"
        FAIL_REGULAR_EXPRESSION "varnelo_clean")
endfunction()
