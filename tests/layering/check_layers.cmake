# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file under SOURCE_DIR (src/) includes a header of a higher layer,
# or of a sibling on the same layer:
#   model <- link, art <- operations, files, record <- sheet, production <- ui, cli <- app
# or when a thread with an event loop (a port's worker) is made anywhere but in the
# one engine, operations/PortEngine.cpp.
# Run as: cmake -DSOURCE_DIR=<src> -P check_layers.cmake
set(rank_model 0)
set(rank_link 1)
set(rank_art 1)
set(rank_operations 2)
set(rank_files 2)
set(rank_record 2)
set(rank_sheet 3)
set(rank_production 3)
set(rank_ui 4)
set(rank_cli 4)
set(rank_app 5)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" layer "${source}")
    if(NOT DEFINED rank_${layer})
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")
        if(NOT DEFINED rank_${target} OR target STREQUAL layer)
            continue()
        endif()
        if(NOT rank_${target} LESS rank_${layer})
            list(APPEND violations "${source}: ${layer} must not include ${target}/ (${line})")
        endif()
    endforeach()
endforeach()

foreach(source IN LISTS sources)
    if(source STREQUAL "operations/PortEngine.cpp")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" threads REGEX "QThread::create|new QThread|make_unique<QThread>")
    if(threads)
        list(APPEND violations "${source}: only operations/PortEngine.cpp makes threads for ports (${threads})")
    endif()
endforeach()

list(LENGTH sources count)
if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "against the house's layout:\n${report}")
endif()
message(STATUS "${count} files, every include points down the layers, threads for ports only in the engine")
