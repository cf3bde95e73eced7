# The layers come from one table, cmake/layers.txt, which the include test
# reads too. Each row is a folder and the rows it uses.
#
# What the build catches: a library is linked with only the libraries below
# it, after them, so a call from a library into one above it or beside it
# leaves a symbol that no later library gives, and every program that links
# the caller fails to link. It does not catch an include of a header whose
# code is all inline (numbers, templates, inline functions): the include test
# (tests/layers) checks every #include "..." against the table for that.

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt tillwrt_layer_rows REGEX "^[a-z]")
set(TILLWRT_LAYERS "")
foreach(row IN LISTS tillwrt_layer_rows)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(POP_FRONT fields name dir)
    list(APPEND TILLWRT_LAYERS ${name})
    set(TILLWRT_LAYER_${name}_DIR ${dir})
    set(TILLWRT_LAYER_${name}_USES ${fields})
endforeach()

# The CMake target of a row.
function(tillwrt_target row out)
    if(row MATCHES "^test_" OR row STREQUAL "tillwrt")
        set(${out} ${row} PARENT_SCOPE)
    elseif(row STREQUAL "support")
        set(${out} tillwrt_test_support PARENT_SCOPE)
    else()
        set(${out} tillwrt_${row} PARENT_SCOPE)
    endif()
endfunction()

function(tillwrt_row_deps row out)
    set(deps "")
    foreach(u IN LISTS TILLWRT_LAYER_${row}_USES)
        if(u MATCHES "^test_")
            continue() # a test row's helpers are headers
        endif()
        tillwrt_target(${u} t)
        list(APPEND deps ${t})
    endforeach()
    set(${out} ${deps} PARENT_SCOPE)
endfunction()

# One static library per row, made of the .cpp files in its folder (never in
# a folder below it: each folder is one library).
function(tillwrt_layer row)
    tillwrt_target(${row} name)
    tillwrt_row_deps(${row} deps)
    file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${TILLWRT_LAYER_${row}_DIR}/*.cpp)
    if(NOT srcs)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${deps})
        return()
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# A test program for one folder of tests/ and the folders below it, run under
# CTest one test at a time.
function(tillwrt_tests row)
    tillwrt_target(${row} name)
    tillwrt_row_deps(${row} deps)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${TILLWRT_LAYER_${row}_DIR}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${deps} GTest::gtest_main GTest::gmock)
    # A parameterised test is named by its case, without the value's dump.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES TIMEOUT 60)
endfunction()
