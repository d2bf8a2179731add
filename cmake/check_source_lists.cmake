# Run by the ctest test SourceLists.EveryFileIsBuilt:
#   cmake -DMANIFEST=<build>/source-lists.txt -DSOURCE_DIR=<checkout> [-DROOTS=a;b]
#         -P check_source_lists.cmake
# MANIFEST holds, for each folder that CMake adds, "dir <folder>" followed by
# "file <path>" for every file its targets build. Every .cpp and .h in such a
# folder has to be among them, and every CMakeLists.txt below the ROOTS
# (src, tests, tools and bench unless told) has to belong to an added folder.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOTS)
    set(ROOTS src tests tools bench)
endif()

file(STRINGS ${MANIFEST} lines)
set(dirs)
set(listed)
foreach(line IN LISTS lines)
    if(line MATCHES "^dir (.*)$")
        list(APPEND dirs ${CMAKE_MATCH_1})
    elseif(line MATCHES "^file (.*)$")
        list(APPEND listed ${CMAKE_MATCH_1})
    endif()
endforeach()

set(problems "")
foreach(dir IN LISTS dirs)
    file(GLOB present LIST_DIRECTORIES false ${dir}/*.cpp ${dir}/*.h)
    foreach(file IN LISTS present)
        if(NOT file IN_LIST listed)
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
            file(RELATIVE_PATH cmake_list ${SOURCE_DIR} ${dir}/CMakeLists.txt)
            string(APPEND problems
                "  ${shown}: no target lists it; add it to the sources in ${cmake_list}\n")
        endif()
    endforeach()
endforeach()

foreach(root IN LISTS ROOTS)
    file(GLOB_RECURSE cmake_lists ${SOURCE_DIR}/${root}/CMakeLists.txt)
    foreach(cmake_list IN LISTS cmake_lists)
        get_filename_component(dir ${cmake_list} DIRECTORY)
        if(NOT dir IN_LIST dirs)
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${dir})
            string(APPEND problems
                "  ${shown}/: its CMakeLists.txt is not added; add_subdirectory() it from a parent CMakeLists.txt\n")
        endif()
    endforeach()
endforeach()

if(problems)
    message(FATAL_ERROR "Files the build does not use:\n${problems}")
endif()
list(LENGTH dirs dir_count)
list(REMOVE_DUPLICATES listed)
list(LENGTH listed file_count)
message(STATUS "${file_count} listed files in ${dir_count} folders; nothing left out")
